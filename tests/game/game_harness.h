// A fresh engine per test with its own writable folder, driven through the native entry points
// like the Java side drives the game, plus small helpers to touch, run frames and find nodes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"

namespace glimmora::test {

class GameHarness : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine on the same writable folder (a new process of the game).
    void startEngine(const std::string& deviceLanguage = "en");
    void stopEngine();
    // Library load, then the first surface: the launch.
    void launch(int width = 768, int height = 1024);
    // A new process that launches again on the same saved data.
    void relaunch(int width = 768, int height = 1024);

    eng::Engine& engine() { return *engine_; }
    eng::Director& director() { return engine_->director(); }
    eng::SettingsStore& store() { return engine_->store(); }
    eng::EventLog& events() { return engine_->events(); }

    void runFrames(int n);
    // Touch 0 at a window pixel.
    void touch(eng::TouchPhase phase, eng::Vec2 window);
    void tapWindow(eng::Vec2 window);  // down, a frame, up, a frame
    void pressBack();                  // back key, then a frame

    // Layer class of the running scene ("SplashActivity").
    std::string runningLayerClass() const;
    // The running scene's first layer as a scene layer (null when it is not one).
    SceneLayer* runningLayer() const;
    // The first sprite of the running scene showing the image.
    eng::Sprite* findSprite(const std::string& texture) const;
    // Window pixel of a node's bounding-box point given in fractions of the box (0.5, 0.5 is
    // its centre).
    eng::Vec2 windowPointOf(const eng::Node* node, float fx, float fy) const;

    std::vector<std::string> javaMethods() const;

    std::filesystem::path dataDir_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace glimmora::test
