// The pimple treatment played through the driver as a player plays it, step by step: for the
// pimple room's own tests and for every test that passes through the room on its way (the
// hall's). Header-only, so any test program can use it. Only driver commands: touches, frames,
// nodes and the room's reported fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "driver/driver_test_support.h"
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

class PimplePlayer {
  public:
    explicit PimplePlayer(Driver& driver) : driver_(driver) {}

    nlohmann::json run(const std::string& line) { return ok(driver_, line); }
    // The first node matching the filters (fails the test when there is none).
    nlohmann::json node(const std::string& filters) {
        const nlohmann::json found = run("nodes " + filters)["nodes"];
        EXPECT_FALSE(found.empty()) << "no node " << filters;
        return found.empty() ? nlohmann::json::object() : found.front();
    }
    nlohmann::json tool(int d) { return node("texture=Panel_tool" + std::to_string(d) + ".png"); }
    // Marks 1..12 (10..12 are the germs' hidden targets). The picked-germ sprites on the
    // picker share the images of marks 10..12; the marks come first in drawing order.
    nlohmann::json mark(int m) { return node("texture=injury_" + std::to_string(m) + ".png"); }
    nlohmann::json room() { return driver_.state()["layers"]["PimpleView"]; }
    static Pt middle(const nlohmann::json& node) {
        const nlohmann::json& b = node["bbox"];
        return {b[0].get<float>() + b[2].get<float>() / 2,
                b[1].get<float>() + b[3].get<float>() / 2};
    }

    // One touch event of touch 0, then one frame.
    void touch(const char* phase, Pt p) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %.3f %.3f", phase, p.x, p.y);
        run(line);
        run("frames 1");
    }
    void tap(Pt p) {
        touch("down", p);
        touch("up", p);
    }
    // n move events at the finger, one per frame (the room counts events, not distance).
    void moves(Pt finger, int n) {
        for (int i = 0; i < n; ++i) touch("move", finger);
    }
    void pressTool(int d) { touch("down", middle(tool(d))); }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }

    void tapPimple() {
        tap(middle(node("texture=Pimple.png")));
        ASSERT_EQ(node("texture=Pimple_Tool.png")["opacity"], 255);
    }
    void lensToPimple() {
        // The lens follows the room's point unconverted inside the face layer: its box meets
        // the pimple's (both in the face layer's space) when the finger is the pimple's layer
        // position less the lens's offset.
        const nlohmann::json pimple = node("texture=Pimple.png");
        const Pt inFace{pimple["pos"][0].get<float>(), pimple["pos"][1].get<float>()};
        const Pt finger = fingerFor(inFace, pimple_reach::kLens);
        touch("down", middle(node("texture=Pimple_Tool.png")));
        ASSERT_TRUE(room()["lensHeld"].get<bool>());
        touch("move", finger);
        touch("up", finger);
        ASSERT_EQ(node("texture=Main_Panel.png")["scale"][0], 1.0);
    }
    void applyOintment() {
        pressTool(1);
        const Pt finger = fingerFor(middle(mark(1)), pimple_reach::kOintment);
        touch("move", finger);
        touch("up", finger);  // touch is off: the lift is not delivered
        ASSERT_EQ(room()["selectedTool"], 0);
        wait(3.5);
        ASSERT_EQ(tool(2)["opacity"], 255);
    }
    void suckMarks() {
        pressTool(2);
        for (int m : {3, 4}) moves(fingerFor(middle(mark(m)), pimple_reach::kSuction), 51);
        touch("up", fingerFor(middle(mark(4)), pimple_reach::kSuction));
        ASSERT_EQ(tool(3)["opacity"], 255);
    }
    void sprayMarks() {
        pressTool(3);
        Pt finger{};
        for (int m : {5, 6, 7}) {
            finger = fingerFor(middle(mark(m)), pimple_reach::kSpray);
            touch("move", finger);
        }
        touch("up", finger);
        ASSERT_EQ(room()["sprayDone"], 3);
        ASSERT_EQ(node("texture=Cut_dumy_machin.png")["opacity"], 255);
    }
    // The laser target lies over the part of slot 4 that shows above the bottom edge.
    Pt laserSlot() { return {middle(tool(4)).x - 10, 40}; }
    void tapLaser() {
        tap(laserSlot());
        wait(2.1);
        ASSERT_EQ(tool(5)["opacity"], 255);
    }
    void pickGerms() {
        for (int g = 0; g < 3; ++g) {
            pressTool(5);
            const Pt finger = fingerFor(middle(mark(10 + g)), pimple_reach::kPicker);
            touch("move", finger);
            touch("up", finger);
            ASSERT_EQ(room()["germsDone"], g + 1);
            wait(1.05);  // touch comes back 1 s after a pick
        }
    }
    // Plays the steps from `from` up to (not including) `to`.
    void playSteps(Step from, Step to) {
        for (int s = static_cast<int>(from); s < static_cast<int>(to); ++s) {
            switch (static_cast<Step>(s)) {
                case Step::Pimple:
                    tapPimple();
                    break;
                case Step::Lens:
                    lensToPimple();
                    break;
                case Step::Ointment:
                    applyOintment();
                    break;
                case Step::Suction:
                    suckMarks();
                    break;
                case Step::Spray:
                    sprayMarks();
                    break;
                case Step::Laser:
                    tapLaser();
                    break;
                case Step::Germs:
                    pickGerms();
                    break;
                case Step::Done:
                    return;
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    // The whole treatment, the completion popup grown (1 s to the thanks, 1.5 s more), and
    // Done; the room has popped when it returns.
    void treatToDone() {
        playSteps(Step::Pimple, Step::Done);
        if (::testing::Test::HasFatalFailure()) return;
        wait(1.6);
        tap(middle(node("texture=Complete_DoneBtn.png")));
        run("frames 1");
    }

  private:
    Driver& driver_;
};

}  // namespace glimmora::testing
