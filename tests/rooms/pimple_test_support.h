// The pimple room on the rooms' test fixture: the room opened as the hall opens it, where its
// tools act relative to the finger, and the treatment step by step. Everything goes through
// the driver's commands: touches, frames, nodes, state and log.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "rooms/room_test_support.h"

namespace glimmora::testing {

// Where each pimple tool's hit box sits relative to the finger that holds it (design units):
// a player learns it by looking where the tool acts.
namespace pimple_reach {
inline constexpr Pt kLens{-70, 150};  // the lens, in the face layer's space
inline constexpr Pt kOintment{-50, -60};
inline constexpr Pt kSuction{-160, 100};
inline constexpr Pt kSpray{90, 150};
inline constexpr Pt kPicker{80, 120};
}  // namespace pimple_reach

// The finger that puts a tool's hit box on the target.
inline Pt fingerFor(Pt target, Pt toolReach) {
    return {target.x - toolReach.x, target.y - toolReach.y};
}

// The steps of the treatment, in order.
enum class Step { Pimple, Lens, Ointment, Suction, Spray, Laser, Germs, Done };

class PimpleTest : public RoomTest {
  protected:
    // The globals the hall sets, then the room on its own.
    void open(int look = 1, int level = 1);
    // The room pushed over a hall, as the hall hands over to it.
    void openOverHall(int look = 1, int level = 1);

    nlohmann::json tool(int d) { return node("texture=Panel_tool" + std::to_string(d) + ".png"); }
    // Marks 1..12 (10..12 are the germs' hidden targets).
    nlohmann::json mark(int m);
    nlohmann::json room() { return driver_->state()["layers"]["PimpleView"]; }
    nlohmann::json state() { return driver_->state(); }

    void tap(Pt p);
    // Presses tray icon d (at its centre).
    void pressTool(int d);
    // n move events at the finger, one per frame (the room counts events, not distance).
    void moves(Pt finger, int n);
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
};

}  // namespace glimmora::testing
