// The moves a player makes in the mask-mixing room, through driver commands only: press a tray
// icon, drag the tool so that it lands on its zone, tilt the device, swipe the knife; each step
// and the whole preparation, as main/autoplay/mixer_moves.h writes them down for every player.
// Header-only and built on SpaPlayer's moves, so the hall's tests can play the room too.
#pragma once

#include <cstdio>
#include <iterator>
#include <string>

#include "main/autoplay/mixer_moves.h"
#include "rooms/spa_player.h"

namespace glimmora::testing {

// Where each held tool sits relative to the finger that drags it (design units).
namespace mixer_reach = moves::mixer::reach;

// The tray's tools by slot, and the sprites that follow the finger.
inline std::string mixerIcon(int d) {
    char name[40];
    std::snprintf(name, sizeof name, moves::mixer::kIconPicture, d);
    return name;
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
    static Pt fingerFor(Pt target, Pt reach) { return moves::fingerFor(target, reach); }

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
    // The tray tool of the step brought onto its place, its pour or its cut, the hand-over.
    void play(const moves::mixer::TrayStep& s) {
        dropOn(s);
        if (s.then == moves::mixer::Then::Pour) pour();
        if (s.then == moves::mixer::Then::Cut) cut();
        handOver(s);
    }
    void placeBottle() { dropOn(moves::mixer::kPourOil); }
    void pourOil() { play(moves::mixer::kPourOil); }
    void placeJar() { dropOn(moves::mixer::kPourHoney); }
    void pourHoney() { play(moves::mixer::kPourHoney); }
    void layLemon() { play(moves::mixer::kLayLemon); }
    void placeKnife() { dropOn(moves::mixer::kCutLemon); }
    void cutLemon() { play(moves::mixer::kCutLemon); }
    // The spoon on the board; the completion popup is fully grown 3 + 1 + 0.5 s later.
    void stir() { dropOn(moves::mixer::kStir); }
    // From the room's first frame (as the hall pushes it) to Done: touch comes on after 2 s.
    void playFromEntryToDone() {
        p_.wait(moves::mixer::kTouchOn);
        p_.frames(1);
        playToCompletion();
        p_.tapDone();
    }
    // Every step, the last one's hand-over ending with the completion popup grown.
    void playToCompletion() {
        for (const moves::mixer::TrayStep* s : moves::mixer::kSteps) play(*s);
    }

  private:
    Pt placeOf(moves::mixer::Place p) {
        return p == moves::mixer::Place::Bottle ? bottleZone()
               : p == moves::mixer::Place::Jar  ? jarZone()
                                                : boardZone();
    }
    void dropOn(const moves::mixer::TrayStep& s) { dropOn(s.icon, placeOf(s.place), s.reach); }
    void pour() {
        for (int i = 0; i < moves::mixer::kPourSamples; ++i) tilt(moves::mixer::kPourTilt);
    }
    // One downward swipe, from above the knife's anchor.
    void cut() {
        const Pt knife = SpaPlayer::pos(held(4));
        const Pt from{knife.x, knife.y + moves::mixer::kCutStartAbove};
        swipe(from, {from.x, from.y - moves::mixer::kCutSwipe});
    }
    // Waits the hand-over time, with two frames of slack, and checks that the next icon is
    // usable (after the last step: the completion popup has grown).
    void handOver(const moves::mixer::TrayStep& s) {
        p_.wait(s.handOver);
        p_.frames(moves::mixer::kSlackFrames);
        if (&s == std::end(moves::mixer::kSteps)[-1]) return;
        const int d = s.icon + 1;
        EXPECT_EQ(opacity(d), 255) << "icon " << d << " after " << s.handOver << " s";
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
