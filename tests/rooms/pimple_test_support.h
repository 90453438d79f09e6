// The pimple room on the rooms' test fixture: the room opened as the hall opens it, and the
// treatment's steps and a player's moves (pimple_play.h) at hand.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rooms/pimple_play.h"
#include "rooms/room_test_support.h"

namespace glimmora::testing {

class PimpleTest : public RoomTest {
  protected:
    // The globals the hall sets, then the room on its own.
    void open(int look = 1, int level = 1);
    // The room pushed over a hall, as the hall hands over to it.
    void openOverHall(int look = 1, int level = 1);

    nlohmann::json tool(int d) { return play_.tool(d); }
    nlohmann::json mark(int m) { return play_.mark(m); }
    nlohmann::json room() { return play_.room(); }
    nlohmann::json state() { return driver_->state(); }
    nlohmann::json skip() { return node("texture=skipBtn.png"); }
    nlohmann::json menu() { return node("class=Menu layer=PimpleView"); }
    nlohmann::json hint(int d) { return node("texture=Pimple_Hint_" + std::to_string(d) + ".png"); }
    // The last burst the room asked for: its kind and its point.
    nlohmann::json burst() { return state()["layers"]["ParticleSetup"]; }

    void tap(Pt p) { play_.tap(p); }
    void pressTool(int d) { play_.pressTool(d); }
    void moves(Pt finger, int n) { play_.moves(finger, n); }
    Pt laserSlot() { return play_.laserSlot(); }
    // Game times of the starts of the file at or after `since`.
    std::vector<double> effectTimes(const std::string& file, double since = 0);
    // Game time of the first start of the file at or after `since`; -1 when it did not play.
    double firstEffect(const std::string& file, double since = 0);

    // ---- the treatment, step by step (each ends when the next step can start) ----
    void tapPimple() { play_.tapPimple(); }
    void lensToPimple() { play_.lensToPimple(); }
    void applyOintment() { play_.applyOintment(); }
    void tapLaser() { play_.tapLaser(); }
    void playSteps(Step from, Step to) { play_.playSteps(from, to); }
    void playUpTo(Step to) { play_.playSteps(Step::Pimple, to); }

    PimplePlayer play_{*driver_};
};

}  // namespace glimmora::testing
