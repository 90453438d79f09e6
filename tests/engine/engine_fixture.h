// An engine per test with a throw-away writable folder (removed afterwards), a running scene
// and helpers to run frames and inject window touches.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/actions/actions.h"
#include "platform/core/layer.h"
#include "platform/engine.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "glimmora-engine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl + "/";
        eng::EngineOptions o;
        o.assetRoot = dir_ + "assets/";
        o.writablePath = dir_;
        o.quietLog = true;
        engine_ = std::make_unique<eng::Engine>(o, makeBackends());
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    virtual eng::EngineBackends makeBackends() { return {}; }

    eng::Director& director() { return engine_->director(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(director().mainLoop());
    }
    // Runs a new scene; it is on stage after the one frame this takes.
    eng::ScenePtr startScene() {
        auto s = eng::Scene::create();
        director().runWithScene(s);
        frames(1);
        return s;
    }
    // A plain node on the running scene.
    eng::NodePtr addNode(const eng::ScenePtr& scene) {
        auto n = eng::Node::create();
        scene->addChild(n);
        return n;
    }
    // A touch in world coordinates (the default window is the design size, so these match).
    void touch(eng::TouchPhase phase, eng::Vec2 world, int id = 0) {
        engine_->input().queueTouch(phase, id, director().convertToUI(world));
    }
    void tap(eng::Vec2 world) {
        touch(eng::TouchPhase::Began, world);
        frames(1);
        touch(eng::TouchPhase::Ended, world);
        frames(1);
    }

    std::unique_ptr<eng::Engine> engine_;
    std::string dir_;
};

// An interval action that only counts its hooks: starts, progress values and stops.
class Probe : public eng::ActionInterval {
  public:
    static std::shared_ptr<Probe> create(float d) {
        auto p = std::make_shared<Probe>();
        p->initWithDuration(d);
        return p;
    }
    eng::ActionPtr clone() const override { return create(duration_); }
    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        ++starts;
    }
    void update(float t) override { updates.push_back(t); }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    int starts = 0, stops = 0;
    std::vector<float> updates;
};

// A layer that counts what reaches it and keeps the last touch location (world space).
class CountingLayer : public eng::Layer {
  public:
    static std::shared_ptr<CountingLayer> create(bool touch = true) {
        auto l = std::make_shared<CountingLayer>();
        l->setTouchEnabled(touch);
        return l;
    }
    void ccTouchesBegan(const eng::TouchSet& t) override { record(t, began); }
    void ccTouchesMoved(const eng::TouchSet& t) override { record(t, moved); }
    void ccTouchesEnded(const eng::TouchSet& t) override { record(t, ended); }
    void keyBackClicked() override { ++backs; }
    void didAccelerate(const eng::Acceleration& a) override { accel.push_back(a); }
    void onEnter() override {
        ++enters;
        Layer::onEnter();
    }
    int began = 0, moved = 0, ended = 0, backs = 0, enters = 0;
    eng::Vec2 last;
    std::vector<eng::Acceleration> accel;
    std::function<void()> onBegan;  // runs inside the began handler

  private:
    void record(const eng::TouchSet& t, int& counter) {
        ++counter;
        if (!t.empty()) last = t.front()->getLocation();
        if (&counter == &began && onBegan) onBegan();
    }
};

}  // namespace enginetest
