// The spa room as a player plays it: the facial (plucker, cotton bud, nose strip, laser,
// cream, the cheek cream) or the bubble and steam treatment (foam, shower, towel, steamer). Each
// tool is pressed on the panel, its working end brought onto what it treats, and let go; the
// waits are the room's touch locks between steps.
#pragma once

#include "main/autoplay/room_moves.h"

namespace glimmora::moves::spa {

// Where each tool's working end (its probe, or the tool itself for the shower and the steamer)
// sits relative to the finger that holds it.
namespace reach {
inline constexpr Point kPlucker{5, 210};
inline constexpr Point kBud{0, 170};
inline constexpr Point kNoseStrip{0, 120};
inline constexpr Point kLaser{-100, 155};
inline constexpr Point kCream{0, 190};
inline constexpr Point kLastCream{0, 75};
inline constexpr Point kBubbleMask{0, 100};
inline constexpr Point kShower{-20, 100};
inline constexpr Point kTowel{0, 50};
inline constexpr Point kSteamer{0, 80};
}  // namespace reach

// Points on the face where the shower rinses and the steamer counts.
inline constexpr Point kOverFace{380, 600};
inline constexpr Point kSteamSpot{380, 430};

// How a step's targets are told among the things that show its picture.
enum class Pick {
    AtZ,        // those at `z` (the face's pimples at 0, the nose's target behind it at -1)
    First,      // the first one
    Hidden,     // those not shown yet (the cheeks still to be creamed)
    Flat,       // those of no width (the foam spots the arrow points at)
    LastShown,  // the last one shown at `z`, by its middle, looked for anew before each use
    Fixed,      // no picture: the point `at`
};

struct Target {
    Pick pick;
    const char* picture;
    int z;
    int count;         // how many there must be (uses, for LastShown)
    Point at;          // Fixed only
    const char* what;  // for a player that does not find them
};

inline constexpr Target kPimples{Pick::AtZ, "Spa_Pimple.png", 0, 3, {}, "the three pimples"};
inline constexpr Target kNoseTarget{Pick::AtZ, "Spa_Pimple.png", -1, 1, {}, "the nose's target"};
inline constexpr Target kDarkSpot{Pick::First, "Black_Dot.png", 0, 1, {}, "the dark spot"};
inline constexpr Target kCheeks{Pick::Hidden, "Spa_creamAppy.png", 0, 2, {}, "two cheeks to cream"};
inline constexpr Target kFoamSpots{Pick::Flat, "Spa_Pimple_Dot.png", 0, 5,
                                   {},         "the five foam spots"};
inline constexpr Target kFoamDrop{Pick::LastShown,      "SpaView_Bubble.png", 30, 8, {},
                                  "a foam drop to wipe"};
inline constexpr Target kRinseArea{Pick::Fixed, nullptr, 0, 1, kOverFace, "the face"};
inline constexpr Target kSteamArea{Pick::Fixed, nullptr, 0, 1, kSteamSpot, "the face"};

// One tool's use on each of its targets in turn: pressed on the panel, its working end brought
// onto the target by `moves` move events (a unit apart, so each is a move), held still there
// `holdFrames` frames, let go; then the wait for the room.
struct ToolStep {
    const char* tool;  // its picture on the panel
    Point reach;
    Target target;
    int moves;
    int holdFrames;
    double waitFirst, wait, waitLast;  // seconds after the first target, the others, the last

    double waitAfter(int k) const {
        return k == target.count - 1 ? waitLast : k == 0 ? waitFirst : wait;
    }
};

// The facial (mode 1). The cotton bud treats the marks the pimples leave in their places.
inline constexpr ToolStep kPluck{
    "Spa_Pimple_Plucker.png", reach::kPlucker, kPimples, 1, 0, 1.1, 1.1, 1.1};
inline constexpr ToolStep kCleanMarks{
    "Spa_Cotton_Bud.png", reach::kBud, kPimples, 1, 0, 2.3, 2.3, 2.3};
inline constexpr ToolStep kStripNose{
    "Spa_Nose_Mask.png", reach::kNoseStrip, kNoseTarget, 1, 0, 0, 0, 3.1};
// The laser takes ten off the spot's opacity a move.
inline constexpr ToolStep kBurnSpot{"Spa_Laser.png", reach::kLaser, kDarkSpot, 19, 0, 0, 0, 1.1};
inline constexpr ToolStep kCreamSpot{"Spa_cream.png", reach::kCream, kDarkSpot, 1, 0, 0, 0, 1.3};
inline constexpr ToolStep kCreamCheeks{
    "Spa_CreamLastTool.png", reach::kLastCream, kCheeks, 1, 0, 1.1, 1.1, 3.4};
inline constexpr const ToolStep* kFacial[] = {&kPluck,    &kCleanMarks, &kStripNose,
                                              &kBurnSpot, &kCreamSpot,  &kCreamCheeks};

// The bubble and steam treatment (mode 2). The foam fades a step a frame while the shower is
// over the face; the steam counts moves.
inline constexpr ToolStep kLayFoam{
    "Spa_Bubble_Mask.png", reach::kBubbleMask, kFoamSpots, 1, 0, 1.1, 2.1, 2.1};
inline constexpr ToolStep kRinseFoam{
    "Spa_Shower.png", reach::kShower, kRinseArea, 1, 246, 0, 0, 2.1};
inline constexpr ToolStep kWipeDrops{"Spa_TowelL2.png", reach::kTowel, kFoamDrop, 1, 0, 0, 0, 1.6};
inline constexpr ToolStep kSteamFace{
    "Spa_Steamer.png", reach::kSteamer, kSteamArea, 100, 0, 0, 0, 2.4};
inline constexpr const ToolStep* kSteam[] = {&kLayFoam, &kRinseFoam, &kWipeDrops, &kSteamFace};

}  // namespace glimmora::moves::spa
