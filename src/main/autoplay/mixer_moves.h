// The mask-mixing room as a player plays it: the oil bottle and the honey jar are set in their
// places and tilted until they pour, the lemon laid on the board and cut with one downward
// swipe of the knife, the mask stirred with the spoon. Each tray tool is pressed, brought onto
// its place and let go; the waits are the room's hand-overs to the next tool.
#pragma once

#include "main/autoplay/room_moves.h"

namespace glimmora::moves::mixer {

// The tray's tools are "Panel_Tool_mixer<d>.png", d 1..5.
inline constexpr const char* kIconPicture = "Panel_Tool_mixer%d.png";
// The places where the held tools go, where the hint hands point: the two large ones (the
// bottle's above the jar's) and the small cutting board.
inline constexpr const char* kPlacePicture = "fullBlocker_new.png";
inline constexpr float kLargePlace = 100;  // design units wide, at least
enum class Place { Bottle, Jar, Board };

// Where each held tool sits relative to the finger that drags it: the bottle, the jar, the
// lemon and the knife float above the finger.
namespace reach {
inline constexpr Point kBottle{0, 100};
inline constexpr Point kJar{0, 100};
inline constexpr Point kLemon{0, 100};
inline constexpr Point kKnife{0, 100};
inline constexpr Point kSpoon{-70, -150};
}  // namespace reach

// The room takes touches 2 s after it opens (then a frame).
inline constexpr double kTouchOn = 2;

// What follows the drop: nothing, a pour (the device tilted), or the cut (the knife swiped).
enum class Then { Nothing, Pour, Cut };

// Tray tool `icon` brought onto its place; then the hand-over: the next tool comes in after
// `handOver` seconds (and two frames of slack); after the last, the completion popup has grown.
struct TrayStep {
    int icon;
    Place place;
    Point reach;
    Then then;
    double handOver;
};
inline constexpr TrayStep kPourOil{1, Place::Bottle, reach::kBottle, Then::Pour, 1.0};
inline constexpr TrayStep kPourHoney{2, Place::Jar, reach::kJar, Then::Pour, 2.0};
inline constexpr TrayStep kLayLemon{3, Place::Board, reach::kLemon, Then::Nothing, 1.0};
inline constexpr TrayStep kCutLemon{4, Place::Board, reach::kKnife, Then::Cut, 3.0};
inline constexpr TrayStep kStir{5, Place::Board, reach::kSpoon, Then::Nothing, 4.5};
inline constexpr const TrayStep* kSteps[] = {&kPourOil, &kPourHoney, &kLayLemon, &kCutLemon,
                                             &kStir};
inline constexpr int kSlackFrames = 2;

// Three samples of this tilt (g, sideways) turn a bottle far enough to pour.
inline constexpr double kPourTilt = -0.5;
inline constexpr int kPourSamples = 3;
// With the parent's tilt by touch: three taps on the left arrow pour, or the bottle dragged this
// far to the left (design units, from its middle).
inline constexpr const char* kPourArrow = "Tilt_left.png";
inline constexpr int kPourTaps = 3;
inline constexpr float kPourDrag = 150;
inline constexpr double kPourDragSeconds = 0.5;
inline constexpr const char* kBottle = "mixer_oil_bottle.png";
inline constexpr const char* kJar = "mixer_honey_jar1.png";
// The knife cuts between 60 and 100 down; the swipe starts this far above the knife's anchor,
// so that it stays on the knife.
inline constexpr float kCutSwipe = 80;
inline constexpr float kCutStartAbove = 95;
inline constexpr const char* kKnife = "knife.png";
// With tap to move a tap on the knife cuts: on its blade, this far above its anchor.
inline constexpr float kCutTapAbove = 60;

}  // namespace glimmora::moves::mixer
