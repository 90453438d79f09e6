// The moves a player makes in the mask-mixing room, through driver commands only: press a tray
// icon, drag the tool so that it lands on its zone, tilt the device, swipe the knife; each step
// and the whole preparation. Header-only and built on SpaPlayer's moves, so the hall's tests
// can play the room too.
#pragma once

#include <string>

#include "rooms/spa_player.h"

namespace glimmora::testing {

// Where each held tool sits relative to the finger that drags it (design units).
namespace mixer_reach {
inline constexpr Pt kBottle{0, 100};
inline constexpr Pt kJar{0, 100};
inline constexpr Pt kLemon{0, 100};
inline constexpr Pt kKnife{0, 100};
inline constexpr Pt kSpoon{-70, -150};
}  // namespace mixer_reach

// The tray's tools by slot, and the sprites that follow the finger.
inline std::string mixerIcon(int d) {
    return "Panel_Tool_mixer" + std::to_string(d) + ".png";
}
inline constexpr const char* kMixerHeld[6] = {
    nullptr,     "mixer_oil_bottle.png", "mixer_honey_jar1.png", "main_lemon.png",
    "knife.png", "honey_haddle_1.png"};

// A point on the knife as it lies on the board, high enough for a swipe of up to 100 down.
inline constexpr Pt kOnKnife{439, 610};

// SpaPlayer's moves on a driver of someone else's (the hall's tests).
class DriverPlayer : public SpaPlayer {
  public:
    explicit DriverPlayer(Driver& d) : d_(d) {}
    Driver& driver() override { return d_; }

  private:
    Driver& d_;
};

class MixerPlayer {
  public:
    explicit MixerPlayer(SpaPlayer& p) : p_(p) {}

    nlohmann::json room() { return p_.driver().state()["layers"]["MixerView"]; }
    nlohmann::json icon(int d) { return p_.node("texture=" + mixerIcon(d)); }
    // The held sprite of tool d (the lemon on the board shares the lemon's image, lower down).
    nlohmann::json held(int d) {
        nlohmann::json found;
        for (const nlohmann::json& n : p_.nodes(std::string("texture=") + kMixerHeld[d]))
            if (found.is_null() || n["z"].get<int>() > found["z"].get<int>()) found = n;
        EXPECT_FALSE(found.is_null()) << "no " << kMixerHeld[d];
        return found;
    }
    int opacity(int d) { return icon(d)["opacity"].get<int>(); }

    // The drop zones as the room lays them out (behind the background, so found by size and
    // height: the two large ones for the bottle (upper) and the jar, the small one the board).
    Pt bottleZone() { return zone(true, true); }
    Pt jarZone() { return zone(true, false); }
    Pt boardZone() { return zone(false, false); }

    // The finger that puts a held tool's centre on the target.
    static Pt fingerFor(Pt target, Pt reach) { return {target.x - reach.x, target.y - reach.y}; }

    // Presses icon d at its centre (one frame).
    void pressIcon(int d) { p_.press(SpaPlayer::centre(icon(d))); }
    // Presses icon d, moves the finger once so that the held tool's centre is on target, lifts.
    void dropOn(int d, Pt target, Pt reach) {
        pressIcon(d);
        const Pt finger = fingerFor(target, reach);
        p_.move(finger);
        p_.lift(finger);
    }
    // One accelerometer sample, then the frame it is dispatched in and one for the tilt test.
    void tilt(double x) {
        p_.run("tilt " + std::to_string(x) + " 0 -0.9");
        p_.frames(2);
    }
    // A swipe of one move: down at `from`, one move to `to`, up there.
    void swipe(Pt from, Pt to) {
        p_.press(from);
        p_.move(to);
        p_.lift(to);
    }

    // ---- the preparation, step by step (each ends when the next tool can be picked up) ----
    void placeBottle() { dropOn(1, bottleZone(), mixer_reach::kBottle); }
    void pourOil() {
        placeBottle();
        for (int i = 0; i < 3; ++i) tilt(-0.5);  // -25 degrees each, -75 pours
        waitAvailable(2, 1.0);
    }
    void placeJar() { dropOn(2, jarZone(), mixer_reach::kJar); }
    void pourHoney() {
        placeJar();
        for (int i = 0; i < 3; ++i) tilt(-0.5);
        waitAvailable(3, 2.0);
    }
    void layLemon() {
        dropOn(3, boardZone(), mixer_reach::kLemon);
        waitAvailable(4, 1.0);
    }
    void placeKnife() { dropOn(4, boardZone(), mixer_reach::kKnife); }
    void cutLemon() {
        placeKnife();
        swipe(kOnKnife, {kOnKnife.x, kOnKnife.y - 80});
        waitAvailable(5, 3.0);
    }
    // The spoon on the board; the completion popup is fully grown 3 + 1 + 0.5 s later.
    void stir() { dropOn(5, boardZone(), mixer_reach::kSpoon); }
    // From the room's first frame (as the hall pushes it) to Done: touch comes on after 2 s.
    void playFromEntryToDone() {
        p_.wait(2);
        p_.frames(1);
        playToCompletion();
        p_.tapDone();
    }
    void playToCompletion() {
        pourOil();
        pourHoney();
        layLemon();
        cutLemon();
        stir();
        p_.wait(4.5);
        p_.frames(2);
    }

  private:
    // Waits the hand-over time, with two frames of slack, and checks that icon d is usable.
    void waitAvailable(int d, double seconds) {
        p_.wait(seconds);
        p_.frames(2);
        EXPECT_EQ(opacity(d), 255) << "icon " << d << " after " << seconds << " s";
        EXPECT_EQ(icon(d)["visible"], true) << "icon " << d;
    }
    Pt zone(bool large, bool upper) {
        Pt found{0, 0};
        bool any = false;
        for (const nlohmann::json& z : p_.nodes("texture=fullBlocker_new.png")) {
            if ((z["bbox"][2].get<float>() > 100) != large) continue;
            const Pt c = SpaPlayer::centre(z);
            if (!any || (upper ? c.y > found.y : c.y < found.y)) found = c;
            any = true;
        }
        EXPECT_TRUE(any) << "no zone";
        return found;
    }

    SpaPlayer& p_;
};

}  // namespace glimmora::testing
