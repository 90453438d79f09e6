// The spa room's tables: where everything stands, the tools with their panel places, hints and
// drag offsets, and the points each step works at. Design units (768 x 1024), scaled by the
// layout's factors where they are used.
#pragma once

#include "platform/core/types.h"

namespace glimmora::spa {

using eng::Vec2;

// Out of sight and out of reach.
inline constexpr Vec2 kParked{10000, 10000};

// ---- face and targets ----
inline constexpr Vec2 kPimples[3] = {{406, 623}, {266, 475}, {463, 428}};
struct ArrowPlace {
    Vec2 pos;
    float rotation;  // degrees
};
inline constexpr ArrowPlace kPimpleArrows[3] = {
    {{372, 646}, 32.31f}, {{286, 441}, 238.f}, {{492, 456}, 141.f}};
inline constexpr Vec2 kBlackheads{389, 473};
inline constexpr Vec2 kNoseStripOnFace{399, 476};
inline constexpr Vec2 kDarkSpot{433, 400};
inline constexpr ArrowPlace kSpotArrow{{462, 423}, 140.f};
inline constexpr Vec2 kCreamBlob{433, 380};
inline constexpr Vec2 kCheeks[2] = {{297, 464}, {484, 464}};  // left A, right B
inline constexpr Vec2 kCheekMask{389, 537};
inline constexpr Vec2 kHands[2] = {{106, 283}, {655, 276}};  // the left one mirrored
inline constexpr Vec2 kNoseTarget{386, 476};
inline constexpr Vec2 kDemoHandHome{456, 96};
inline constexpr Vec2 kHintBubble{689, 815};
inline constexpr Vec2 kDirt{381, 522};
inline constexpr Vec2 kEffectAway{20000, 20000};
// Bubble markers M1..M5 and the face bubbles B1..B5 (B5 sits a little off its marker).
inline constexpr Vec2 kMarkers[5] = {{290, 463}, {486, 468}, {353, 654}, {386, 500}, {374, 379}};
inline constexpr Vec2 kFaceBubbles[5] = {
    {290, 463}, {486, 468}, {353, 654}, {386, 500}, {376, 393}};
// Foam drops D1..D8, running down the face after the rinse.
inline constexpr Vec2 kDrops[8] = {{263, 609}, {360, 667}, {318, 412}, {390, 612},
                                   {301, 473}, {379, 518}, {467, 458}, {493, 468}};

// ---- tools ----
enum SpaTool {
    kPlucker,
    kBud,
    kNoseMask,
    kLaser,
    kCream,
    kLastCream,
    kBubbleMask,
    kShower,
    kTowel,
    kSteamer,
    kToolCount
};
// The two modes' tools, in panel order.
struct ToolRange {
    SpaTool first, last;
};
inline constexpr ToolRange kModeTools[2] = {{kPlucker, kLastCream}, {kBubbleMask, kSteamer}};

inline constexpr int kNoZ = -1;  // the z is left as it is
struct ToolSpec {
    const char* name;  // as the room reports it
    const char* image;
    Vec2 home;           // on the panel, and where a release puts it back
    const char* shadow;  // null: none (the tool starts usable)
    Vec2 shadowPos;
    bool squeezed;     // vertical scale 0.85
    const char* hint;  // the hint bubble's image while held
    int heldZ;         // z given at the pick-up
    int homeZ;         // z given at the release
};
inline constexpr ToolSpec kTools[kToolCount] = {
    {"plucker", "Spa_Pimple_Plucker.png", {109, 145}, nullptr, {}, true, "Hint_1.png", 50, 0},
    {"cottonBud",
     "Spa_Cotton_Bud.png",
     {217, 130},
     "Spa_Cotton_Bud_Shadow.png",
     {218, 131},
     true,
     "Hint_2.png",
     50,
     0},
    {"noseMask",
     "Spa_Nose_Mask.png",
     {367, 85},
     "Spa_Nose_Mask_Shadow.png",
     {367, 84},
     true,
     "Hint_3.png",
     50,
     0},
    {"laser",
     "Spa_Laser.png",
     {544, 112},
     "Spa_Laser_Shadow.png",
     {544, 113},
     false,
     "Hint_4.png",
     50,
     0},
    {"cream",
     "Spa_cream.png",
     {685, 131},
     "Spa_Cream_Shadow.png",
     {685, 133},
     true,
     "Hint_5.png",
     50,
     0},
    // Off screen until the other five slide away.
    {"lastCream",
     "Spa_CreamLastTool.png",
     {1100, 90},
     nullptr,
     {},
     false,
     "Hint_6.png",
     kNoZ,
     kNoZ},
    {"bubbleMask", "Spa_Bubble_Mask.png", {109, 170}, nullptr, {}, false, "Hint_10.png", 50, 10},
    {"shower",
     "Spa_Shower.png",
     {282, 172},
     "Spa_Shower_Shadow.png",
     {282, 172},
     false,
     "Hint_7.png",
     1000,
     10},
    {"towel",
     "Spa_TowelL2.png",
     {482, 101},
     "Spa_Towel_Shadow.png",
     {483, 101},
     false,
     "Hint_8.png",
     kNoZ,
     10},
    {"steamer",
     "Spa_Steamer.png",
     {693, 169},
     "Spa_Steamer_Shadow.png",
     {693, 171},
     false,
     "Hint_9.png",
     1000,
     10},
};
inline constexpr Vec2 kPanelImage{384, 85};
// A tool that comes in pulses up to this many times its size.
inline constexpr float kComesInPulse = 1.2f;
inline constexpr Vec2 kLaserLight{-10, 133};  // in the laser's own space
inline constexpr Vec2 kLastCreamSlotIn{388, 90};
// Where the mode-1 tools slide to when the last cream comes in, off the left edge.
inline constexpr Vec2 kSlidOff[5] = {
    {-209, 145}, {-217, 130}, {-267, 85}, {-244, 112}, {-285, 131}};

// What follows the finger while a tool is held, and where its probe goes (offsets from the
// touch point).
enum class Dragged { Tool, NoseStrip, Tube, CreamInHand, TowelInHand };
enum class Probe { Tool, ShowerSpray, Towel, Steam };
struct DragRule {
    Dragged sprite;
    Vec2 spriteOffset;
    Probe probe;
    Vec2 probeOffset;
    bool probeRaw;  // the probe offset is not scaled
    int z;          // of the dragged sprite (and of the steam); kNoZ: unchanged
};
inline constexpr DragRule kDrag[kToolCount] = {
    {Dragged::Tool, {0, 120}, Probe::Tool, {5, 210}, false, 105},
    {Dragged::Tool, {0, 120}, Probe::Tool, {0, 170}, false, 105},
    {Dragged::NoseStrip, {0, 120}, Probe::Tool, {0, 120}, false, 105},
    {Dragged::Tool, {0, 100}, Probe::Tool, {-100, 155}, false, 105},
    {Dragged::Tube, {0, 100}, Probe::Tool, {0, 190}, false, 105},
    {Dragged::CreamInHand, {0, 75}, Probe::Tool, {0, 75}, false, 1005},
    {Dragged::Tool, {0, 200}, Probe::Tool, {0, 100}, false, 1005},
    {Dragged::Tool, {-20, 100}, Probe::ShowerSpray, {-50, 140}, false, kNoZ},
    {Dragged::TowelInHand, {0, 40}, Probe::Towel, {0, 50}, false, 105},
    {Dragged::Tool, {0, 80}, Probe::Steam, {0, 60}, true, 105},
};

// ---- mode 1 steps ----
// Where the plucker and the bud come down on pimple / mark k.
inline constexpr Vec2 kPluckPoints[3] = {{402, 515}, {262, 369}, {458, 323}};
inline constexpr Vec2 kRubPoints[3] = {{492, 626}, {351, 475}, {551, 430}};
inline constexpr Vec2 kNoseHandTarget{447, 471};
inline constexpr Vec2 kSpotBurst{432, 379};
inline constexpr Vec2 kTubeDown{430, 300};
// Each burn takes 10 off the dark spot's opacity; below 70 it is gone (19 burns, at 65).
inline constexpr int kBurnStep = 10;
inline constexpr int kBurntBelow = 70;
// The demo hand of the cheek step starts here and shows the way to each cheek.
inline constexpr Vec2 kCheekHandStart{460, 105};
inline constexpr Vec2 kCheekHandTargets[2] = {{330, 465}, {530, 465}};
// The massage after the cheek mask: three moves per hand, twice.
inline constexpr Vec2 kMassage[2][3] = {{{124, 220}, {94, 278}, {132, 279}},
                                        {{643, 275}, {691, 287}, {654, 257}}};
inline constexpr float kHandsSlideAway = 500.f;  // raw units

// ---- mode 2 steps ----
// Where the bubble mask presses for spot k, and where the spot arrow points before spot k.
inline constexpr Vec2 kPressPoints[5] = {
    {299, 586}, {478, 603}, {365, 763}, {384, 652}, {394, 514}};
inline constexpr Vec2 kSpotArrowPoints[5] = {
    {309, 483}, {494, 482}, {372, 671}, {396, 560}, {427, 398}};
inline constexpr float kSpotArrowBubbleRotation = 145.f;
// The shower rinses while it is inside this box (x scaled, y from 450 scaled to 780 raw).
inline constexpr float kRinseMinX = 175, kRinseMaxX = 610, kRinseMinY = 450, kRinseMaxY = 780;
inline constexpr int kFoamGoneBelow = 10;  // 246 frames from 255
// The towel rubs audibly inside this box.
inline constexpr float kRubMinX = 250, kRubMaxX = 500, kRubMinY = 270, kRubMaxY = 630;
// The steamer counts inside this box (x < 550 and y > 250 raw, the others scaled).
inline constexpr float kSteamMinX = 230, kSteamMaxX = 550, kSteamMinY = 250, kSteamMaxY = 600;
inline constexpr int kSteamMovesNeeded = 100;
inline constexpr Vec2 kSteamAway{100000, 1000000};
// Demo-hand loops of mode 2: from the next tool to the face.
inline constexpr Vec2 kShowerHandFrom{289, 191}, kShowerHandTo{388, 559};
inline constexpr Vec2 kTowelHandFrom{479, 129}, kTowelHandTo{395, 504};
inline constexpr Vec2 kSteamHandFrom{713, 122}, kSteamHandTo{474, 431};

// Sound gates: how long one play of a repeating tool sound holds the gate (seconds).
inline constexpr float kShowerGate = 2.52f;
inline constexpr float kTowelGate = 0.5f;
inline constexpr float kSteamGate = 0.5f;

}  // namespace glimmora::spa
