// The pimple treatment played through the driver as a player plays it, step by step, as
// main/autoplay/pimple_moves.h writes it down for every player, with what the room must show
// after each step: for the pimple room's own tests and for every test that passes through the
// room on its way (the hall's). Header-only, so any test program can use it. Only driver
// commands: touches, frames, nodes and the room's reported fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "driver/driver_test_support.h"
#include "main/autoplay/pimple_moves.h"
#include "rooms/room_test_support.h"

namespace glimmora::testing {

// Where each pimple tool's hit box sits relative to the finger that holds it (design units).
namespace pimple_reach = moves::pimple::reach;

// The steps of the treatment, in order.
using Step = moves::pimple::Step;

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
    nlohmann::json tool(int d) {
        return node("texture=" + picture(moves::pimple::kToolPicture, d));
    }
    // Marks 1..12 (10..12 are the germs' hidden targets). The picked-germ sprites on the
    // picker share the images of marks 10..12; the marks come first in drawing order.
    nlohmann::json mark(int m) {
        return node("texture=" + picture(moves::pimple::kMarkPicture, m));
    }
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

    // A panel tool on its marks as the step says; `lifted(k)` runs after each lift (k the
    // mark's index), before the wait; a fatal failure in it ends the step.
    void use(const moves::pimple::ToolStep& s, const std::function<void(int k)>& lifted = {}) {
        Pt finger{};
        for (int k = 0; k < s.markCount; ++k) {
            if (k == 0 || s.eachMark) pressTool(s.tool);
            finger = fingerFor(middle(mark(s.marks[k])), s.reach);
            moves(finger, s.moves);
            if (!s.eachMark && k < s.markCount - 1) continue;
            touch("up", finger);
            if (lifted) lifted(k);
            if (::testing::Test::HasFatalFailure()) return;
            if (s.wait > 0) wait(s.wait);
        }
    }

    void tapPimple() {
        tap(middle(node(std::string("texture=") + moves::pimple::kPimple)));
        ASSERT_EQ(node(std::string("texture=") + moves::pimple::kLens)["opacity"], 255);
    }
    void lensToPimple() {
        // The lens follows the room's point unconverted inside the face layer: its box meets
        // the pimple's (both in the face layer's space) when the finger is the pimple's layer
        // position less the lens's offset.
        const nlohmann::json pimple = node(std::string("texture=") + moves::pimple::kPimple);
        const Pt inFace{pimple["pos"][0].get<float>(), pimple["pos"][1].get<float>()};
        const Pt finger = fingerFor(inFace, pimple_reach::kLens);
        touch("down", middle(node(std::string("texture=") + moves::pimple::kLens)));
        ASSERT_TRUE(room()["lensHeld"].get<bool>());
        touch("move", finger);
        touch("up", finger);
        ASSERT_EQ(node("texture=Main_Panel.png")["scale"][0], 1.0);
    }
    void applyOintment() {
        // Touch is off as it lands: the lift is not delivered.
        use(moves::pimple::kOintment, [&](int) { ASSERT_EQ(room()["selectedTool"], 0); });
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(tool(2)["opacity"], 255);
    }
    void suckMarks() {
        use(moves::pimple::kSuction);
        ASSERT_EQ(tool(3)["opacity"], 255);
    }
    void sprayMarks() {
        use(moves::pimple::kSpray);
        ASSERT_EQ(room()["sprayDone"], 3);
        ASSERT_EQ(node("texture=Cut_dumy_machin.png")["opacity"], 255);
    }
    // The laser target lies over the part of its slot that shows above the bottom edge.
    Pt laserSlot() {
        return {middle(tool(moves::pimple::kLaserTool)).x + moves::pimple::kLaserTap.x,
                moves::pimple::kLaserTap.y};
    }
    void tapLaser() {
        tap(laserSlot());
        wait(moves::pimple::kLaserWait);
        ASSERT_EQ(tool(5)["opacity"], 255);
    }
    void pickGerms() {
        use(moves::pimple::kGerms, [&](int g) { ASSERT_EQ(room()["germsDone"], g + 1); });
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
    static std::string picture(const char* format, int n) {
        char name[40];
        std::snprintf(name, sizeof name, format, n);
        return name;
    }

    Driver& driver_;
};

}  // namespace glimmora::testing
