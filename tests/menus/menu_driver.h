// The menus played through the headless driver, as a player would: taps on what is drawn
// (found by image or text in the node tree), waits on the frame clock, then what the player
// sees and what reached the store, the speakers and the Java side. Each test has its own
// writable folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"

namespace glimmora::testing {

using nlohmann::json;

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }

    // A new process of the game on the same writable folder, on a device of deviceLanguage_;
    // launched unless told otherwise.
    void start(bool launch = true) {
        driver_.reset();
        DriverOptions options = optionsIn(folder_);
        options.launch = launch;
        options.deviceLanguage = deviceLanguage_;
        options.exitAsks = exitAsks_;
        driver_ = std::make_unique<Driver>(options);
    }
    Driver& driver() { return *driver_; }

    json run(const std::string& line) { return ok(*driver_, line); }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }
    void frames(int n) { run("frames " + std::to_string(n)); }
    double now() { return driver_->state()["time"].get<double>(); }

    json state() { return driver_->state(); }
    std::string running() {
        const json r = state()["running"];
        return r.is_string() ? r.get<std::string>() : std::string();
    }
    json fields(const std::string& layerClass) { return state()["layers"][layerClass]; }
    json global(const std::string& name) { return state()["globals"][name]; }
    json stored(const std::string& key) {
        const json store = state()["store"];
        return store.contains(key) ? store[key] : json();
    }

    json nodes(const std::string& filters) { return run("nodes " + filters)["nodes"]; }
    // The one node matching the filters (null, with a failure, when there is not exactly one).
    json only(const std::string& filters) {
        const json list = nodes(filters);
        EXPECT_EQ(list.size(), 1u) << filters << ": " << list.dump();
        return list.size() == 1 ? list[0] : json();
    }
    // Centre of a node's box in world space (design units).
    static std::vector<float> centre(const json& node) {
        const json& b = node["bbox"];
        return {b[0].get<float>() + b[2].get<float>() / 2,
                b[1].get<float>() + b[3].get<float>() / 2};
    }
    void tapAt(float x, float y) { run("tap " + std::to_string(x) + " " + std::to_string(y)); }
    void tap(const json& node) {
        ASSERT_TRUE(node.is_object()) << "nothing to tap";
        const std::vector<float> c = centre(node);
        tapAt(c[0], c[1]);
    }
    void tapImage(const std::string& texture) { tap(only("texture=" + texture)); }
    void back() {
        run("back");
        frames(1);
    }

    // Events stamped at or after the time (written in full: a rounded time would miss some).
    json log(double since) {
        char text[32];
        std::snprintf(text, sizeof text, "log %.17g", since);
        return run(text);
    }
    // Java methods called since the time, in order.
    std::vector<std::string> javaSince(double since) {
        std::vector<std::string> methods;
        const json events = log(since);
        for (const json& call : events["java"]) methods.push_back(call["method"]);
        return methods;
    }
    // Sound events since the time whose op (and file, when given) match.
    std::vector<json> soundsSince(double since, const std::string& op,
                                  const std::string& file = {}) {
        std::vector<json> found;
        const json events = log(since);
        for (const json& e : events["sounds"])
            if (e["op"] == op && (file.empty() || e["file"] == file)) found.push_back(e);
        return found;
    }
    // Nodes of the scene a running fade is leaving (none when no fade runs) whose field `key`
    // holds `value` ("texture", "Main_screen_play.png").
    std::vector<json> leavingNodes(const std::string& key, const std::string& value) {
        std::vector<json> found;
        const json tree = state()["tree"];
        if (tree.is_object() && tree.contains("outgoing"))
            collect(tree["outgoing"], key, value, found);
        return found;
    }
    static void collect(const json& node, const std::string& key, const std::string& value,
                        std::vector<json>& found) {
        if (!node.is_object()) return;
        if (node.contains(key) && node[key] == value) found.push_back(node);
        if (node.contains("children"))
            for (const json& child : node["children"]) collect(child, key, value, found);
    }
    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    // From the launch through the splash's play button to a main screen whose entry has
    // finished (buttons in place, music and title voice started).
    void toMainScreen() {
        wait(1);
        tapAt(398, 177);
        frames(1);
        ASSERT_EQ(running(), "Main_screen");
        wait(2);
    }
    // The main screen's play button, then the 1.5 s fade into the level map, finished.
    void toLevelScreen() {
        toMainScreen();
        tapImage("Main_screen_play.png");
        wait(1.6);
        ASSERT_EQ(running(), "LevelScreen");
        ASSERT_FALSE(state()["transition"].get<bool>());
    }

    TempFolder folder_;
    std::string deviceLanguage_ = "en";
    bool exitAsks_ = false;  // the platform asks before the game closes, as a desktop's does
    std::unique_ptr<Driver> driver_;
};

}  // namespace glimmora::testing
