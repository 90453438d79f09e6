// A driver per test with the pimple room open, the moves a player makes in it (press a tool,
// move it so that its hit box lands on a target, lift it), and the treatment step by step.
// Everything goes through the driver's commands: touches, frames, nodes, state and log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "driver/driver_test_support.h"

namespace glimmora::testing {

struct Pt {
    float x, y;
};

// Where each tool's hit box sits relative to the finger that holds it (design units): a player
// learns it by looking where the tool acts.
namespace reach {
inline constexpr Pt kLens{-70, 150};  // the lens, in the face layer's space
inline constexpr Pt kOintment{-50, -60};
inline constexpr Pt kSuction{-160, 100};
inline constexpr Pt kSpray{90, 150};
inline constexpr Pt kPicker{80, 120};
}  // namespace reach

// The finger that puts a tool's hit box on the target.
inline Pt fingerFor(Pt target, Pt toolReach) {
    return {target.x - toolReach.x, target.y - toolReach.y};
}

// The steps of the treatment, in order; playUpTo(s) plays every step before s.
enum class Step { Pimple, Lens, Ointment, Suction, Spray, Laser, Germs, Done };

class PimpleTest : public ::testing::Test {
  protected:
    PimpleTest();

    nlohmann::json run(const std::string& line) { return ok(*driver_, line); }
    Driver& driver() { return *driver_; }

    // The globals the hall sets, then the room on its own.
    void open(int look = 1, int level = 1);
    // The room pushed over a hall, as the hall hands over to it.
    void openOverHall(int look = 1, int level = 1);

    nlohmann::json nodes(const std::string& filters) { return run("nodes " + filters)["nodes"]; }
    // The first node matching the filters (fails the test when there is none).
    nlohmann::json node(const std::string& filters);
    nlohmann::json tool(int d) { return node("texture=Panel_tool" + std::to_string(d) + ".png"); }
    // Marks 1..12 (10..12 are the germs' hidden targets).
    nlohmann::json mark(int m);
    nlohmann::json room() { return driver_->state()["layers"]["PimpleView"]; }
    nlohmann::json state() { return driver_->state(); }
    double now() { return driver_->state()["time"].get<double>(); }

    static Pt centre(const nlohmann::json& node);
    static Pt world(const nlohmann::json& node);

    // One touch event, then one frame.
    void press(Pt p);
    void move(Pt p);
    void lift(Pt p);
    void tap(Pt p);
    void frames(int n) { run("frames " + std::to_string(n)); }
    void wait(double seconds);

    // Presses tray icon d (at its centre).
    void pressTool(int d);
    // n move events at the finger, one per frame (the game counts events, not distance).
    void moves(Pt finger, int n);

    // Effects of the file started at or after game time `since`.
    int effects(const std::string& file, double since = 0);
    // Game time of the first start of the file at or after `since`; -1 when it did not play.
    double firstEffect(const std::string& file, double since = 0);

    // ---- the treatment, step by step (each ends when the next step can start) ----
    void tapPimple();
    void lensToPimple();
    void applyOintment();
    void suckMarks();
    void sprayMarks();
    void tapLaser();
    void pickGerms();
    // Plays the steps from `from` up to (not including) `to`.
    void playSteps(Step from, Step to);
    void playUpTo(Step to) { playSteps(Step::Pimple, to); }
    // Taps the Done button of the completion popup.
    void tapDone();

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace glimmora::testing
