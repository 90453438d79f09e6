// A driver per test with the spa room open, and the moves a player makes in it: press a tool,
// move it so that its working end lands on a target, lift it; plus the two whole treatments.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"

namespace glimmora::testing {

struct Pt {
    float x, y;
};

// Where a tool's working end (its probe, or the tool itself for the shower and the steamer)
// sits relative to the finger that holds it, in design units.
namespace reach {
inline constexpr Pt kPlucker{5, 210};
inline constexpr Pt kBud{0, 170};
inline constexpr Pt kNoseStrip{0, 120};
inline constexpr Pt kLaser{-100, 155};
inline constexpr Pt kCream{0, 190};
inline constexpr Pt kLastCream{0, 75};
inline constexpr Pt kBubbleMask{0, 100};
inline constexpr Pt kShower{-20, 100};
inline constexpr Pt kTowel{0, 50};
inline constexpr Pt kSteamer{0, 80};
}  // namespace reach

// A point on the face where the shower rinses and the steamer counts.
inline constexpr Pt kOverFace{380, 600};
inline constexpr Pt kSteamSpot{380, 430};

// Public, so that tables of cases can hold the steps as functions of the fixture.
class RoomTest : public ::testing::Test {
  public:
    RoomTest();

    nlohmann::json run(const std::string& line) { return ok(*driver_, line); }
    Driver& driver() { return *driver_; }

    // The spa room as the hall hands over to it: the globals, then the room pushed over a hall.
    void openSpaOverHall(int mode, int look = 1, int level = 1);
    // The spa room on its own (nothing to pop back to).
    void openSpaAlone(int mode, int look = 1, int level = 1);

    nlohmann::json nodes(const std::string& filters) { return run("nodes " + filters)["nodes"]; }
    // The first node matching the filters (fails the test when there is none).
    nlohmann::json node(const std::string& filters);
    // The room's fields as the driver reports them.
    nlohmann::json spa() { return driver_->state()["layers"]["SpaView"]; }
    nlohmann::json stack() { return driver_->state()["stack"]; }
    double now() { return driver_->state()["time"].get<double>(); }

    static Pt centre(const nlohmann::json& node);
    static Pt pos(const nlohmann::json& node);

    // One touch event, then one frame.
    void press(Pt p);
    void move(Pt p);
    void lift(Pt p);
    void frames(int n) { run("frames " + std::to_string(n)); }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }

    // Presses the tool, moves the finger once so that the tool's working end is on the target,
    // and lifts the finger there.
    void useTool(const std::string& toolTexture, Pt target, Pt toolReach);
    // Presses the tool, then moves it by `moves` move events to points that put its working end
    // on target (alternating by one unit, so each is a real move), and lifts.
    void holdOver(const std::string& toolTexture, Pt target, Pt toolReach, int moves);

    // The log since game time `since` (as now() gave it).
    nlohmann::json logSince(double since);
    // Effects of the file started since game time `since`.
    int effectsPlayed(const std::string& file, double since = 0);
    // Platform log lines starting with the text, since game time `since`.
    int logLines(const std::string& prefix, double since = 0);

    // The whole facial (mode 1) from the first pimple to the completion popup, checking each
    // step's hand-over on the way, and its steps one by one (each ends when the next tool can
    // be picked up).
    void playFacial();
    void pluckPimples();
    void cleanMarks();
    void stripNose();
    void burnSpot();
    void creamSpot();
    void creamCheeks();
    // The whole bubble-and-steam treatment (mode 2) to the completion popup, and its steps.
    void playSteam();
    void layFoam();
    void rinseFoam();
    void wipeDrops();
    void steamFace();

    // Where things are: the three pimples (and marks), the nose target, the bubble markers
    // M1..M5, the two cheek creams (before they are creamed), the foam drops D1..D8 as they stand
    // now.
    std::vector<Pt> pimples();
    Pt noseTarget();
    std::vector<Pt> markers();
    std::vector<Pt> cheeks();
    std::vector<Pt> drops();
    // Taps the Done button of the shown popup.
    void tapDone();

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace glimmora::testing
