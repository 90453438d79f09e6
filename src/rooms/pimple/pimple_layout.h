// The pimple room's tables: where the face view, the close-up, the tray, the held tools, the
// hit boxes and the hints stand, what follows the finger, and each step's numbers. Design
// units (768 x 1024), scaled by the layout's factors where they are used.
#pragma once

#include "platform/core/types.h"

namespace glimmora::pimple {

using eng::Vec2;

// Out of sight and out of reach.
inline constexpr Vec2 kParked{10000, 10000};
inline constexpr Vec2 kCentre{384, 512};

// ---- face view (the pimple, the lens and its shadow live in the squeezed face layer) ----
inline constexpr float kFaceSqueezeY = 0.85f;
inline constexpr Vec2 kFaceOffset{0, -80};
inline constexpr Vec2 kPimpleSpot{433.006, 383.190};
inline constexpr Vec2 kLensHome{676.471, 60.831};
inline constexpr Vec2 kLensShadow{676.471, 80.831};
inline constexpr int kLensZ = 10;
// The lens hangs above and left of the finger, so the finger does not hide the pimple.
inline constexpr Vec2 kLensFromFinger{-70, 150};

// ---- close-up ----
inline constexpr Vec2 kTray{378.003, 77.705};
inline constexpr int kToolCount = 5;
// Tray slots in the tray's own space: ointment, suction pipe, spray, laser, germ picker.
inline constexpr Vec2 kSlots[kToolCount] = {{145.452, 121.678},
                                            {259.242, 105.685},
                                            {406.963, 113.682},
                                            {643.512, -5.945},
                                            {716.454, 120.598}};
enum Tool { kNoTool = 0, kOintment = 1, kSuction = 2, kSpray = 3, kLaser = 4, kPicker = 5 };

inline constexpr int kMarkCount = 12;
inline constexpr Vec2 kMarks[kMarkCount] = {
    {306.249, 763.569}, {461.967, 760.544},                      // 1, 2: ointment
    {321.162, 274.479}, {433.006, 266.482},                      // 3, 4: suction pipe
    {391.078, 518.052}, {324.187, 419.066}, {451.917, 307.330},  // 5, 6, 7: spray
    {452.890, 437.221}, {282.259, 341.261},                      // 8, 9: laser
    {426.955, 547.012}, {321.162, 468.127}, {483.904, 372.167},  // 10..12: the germs' targets
};
// Mark numbers (1-based) of each step's targets.
inline constexpr int kOintmentMarks[2] = {1, 2};
inline constexpr int kSuctionMarks[2] = {3, 4};
inline constexpr int kSprayMarks[3] = {5, 6, 7};
inline constexpr int kLaserMarks[2] = {8, 9};
inline constexpr int kGermMarks[3] = {10, 11, 12};
// Marks from 3 on pulse, each starting this much later than the one before (seconds).
inline constexpr int kFirstPulsingMark = 3;
inline constexpr float kMarkPulseStart = 0.2f;
inline constexpr float kMarkPulseStagger = 0.5f;

struct GermPlace {
    const char* json;
    const char* atlas;
    Vec2 pos;
    float rotation;  // degrees
    const char* animation;
};
inline constexpr int kGermZ = 2;
inline constexpr int kGermTrack = 1;
inline constexpr GermPlace kGerms[3] = {
    {"Germ_1.json", "Germ_1.atlas", {415.955, 530.012}, 25, "Animation_3"},
    {"Germ_2.json", "Germ_2.atlas", {321.162, 420.127}, 0, "Animation_1"},
    {"Germ_3.json", "Germ_3.atlas", {480.904, 322.167}, 0, "Animation_1"},
};

// ---- held tools and hit boxes (children of the room) ----
inline constexpr int kHeldZ = 12;
inline constexpr int kHitBoxZ = -1;  // behind the background: only their boxes count
inline constexpr Vec2 kSuctionHeadAnchor{0.3f, 0.7f};
inline constexpr int kSuctionParticlesZ = 13;
inline constexpr int kSprayParticlesZ = 1;
inline constexpr float kSuctionBoxScaleX = 30, kSuctionBoxRotation = 50;
inline constexpr float kSprayBoxScaleX = 10;
inline constexpr float kGermBoxScale = 0.8f;
inline constexpr Vec2 kCreamBlobs[2] = {{325.160, 773.511}, {439.922, 772.647}};
inline constexpr int kCreamBlobZ = 1;
inline constexpr Vec2 kLaserBeam{388.052, 422.092};
inline constexpr Vec2 kLaserTarget{501.842, 83.640};
inline constexpr Vec2 kLaserDeviceIn{698.516, 370.280};
inline constexpr Vec2 kLaserDeviceOut{1200, 370};
inline constexpr Vec2 kPickerHome{288.426, 110.409};
inline constexpr Vec2 kPickerAnchor{0.5f, 1.f};
inline constexpr int kPickerBackZ = 500, kPickerFrontZ = 502;
inline constexpr Vec2 kPickedGerm{110, 130};  // on the picker's back half, unscaled
inline constexpr Vec2 kPickerAway{1200, 300};

// Where the held sprite, the particles and the hit box go, as offsets from the finger.
// Offsets marked raw are added unscaled.
inline constexpr float kCreamTubeRotation = -80;
inline constexpr Vec2 kCreamTubeRaw{0, 100};
inline constexpr Vec2 kCreamBox{-50, -60};
// Once the ointment meets a mark the tube dabs at the top marks, then slides aside.
inline constexpr Vec2 kCreamTubeDab{400.047, 868.431};
inline constexpr Vec2 kCreamTubeAside{500, 868};
inline constexpr Vec2 kSuctionHead{0, -100};
inline constexpr Vec2 kSuctionParticles{-150, 132};
inline constexpr Vec2 kSuctionBox{-160, 100};
// Above this height (scaled) and at x 0 the suction head stays where it was.
inline constexpr float kSuctionTopY = 530;
inline constexpr Vec2 kSuctionParticlesAway{200000, 2000000};
inline constexpr Vec2 kSprayCanRaw{0, 100};
inline constexpr Vec2 kSprayParticles{40, 145};
inline constexpr Vec2 kSprayBoxRaw{90, 150};
inline constexpr Vec2 kPickerHalves{30, 140};
inline constexpr Vec2 kGermBox{80, 120};

// ---- hints ----
inline constexpr Vec2 kHints{684.576, 919.396};
inline constexpr int kStartHintZ = 10;
inline constexpr float kHintShown = 1.5f;  // times the design scale, grown in 0.1 s
inline constexpr Vec2 kHandA{484.660, 264.537};
inline constexpr Vec2 kHandBFrom{707.485, 103.740};
inline constexpr Vec2 kHandBTo{421.228, 296.956};
inline constexpr int kHandZ = 1;

enum Arrow {
    kPimpleArrow,
    kOintmentArrow,
    kGermArrow1,
    kGermArrow2,
    kGermArrow3,
    kSuctionArrow3,
    kSuctionArrow4,
    kSprayArrow5,
    kSprayArrow6,
    kSprayArrow7,
    kArrowCount
};
struct ArrowPlace {
    Vec2 pos;
    float rotation;  // degrees
    int z;
    float scale;  // times the design scale, until the first pulse
};
inline constexpr ArrowPlace kArrows[kArrowCount] = {
    {{370.870, 281.611}, -30, 1, 0.7f},    // the pimple
    {{265.293, 850.452}, 40, 10, 0.7f},    // marks 1 and 2
    {{469.856, 649.672}, 120, 10, 0.7f},   // germ 1
    {{248.328, 539.016}, 30, 10, 0.7f},    // germ 2
    {{536.746, 288.311}, -120, 10, 0.7f},  // germ 3
    {{259.242, 221.528}, -30, 10, 0.5f},   // mark 3
    {{450.945, 198.619}, -100, 10, 0.5f},  // mark 4
    {{306.249, 596.937}, 30, 10, 0.7f},    // mark 5
    {{223.365, 420.147}, 0, 10, 0.7f},     // mark 6
    {{433.979, 219.583}, -80, 10, 0.7f},   // mark 7
};
inline constexpr Arrow kSuctionArrows[2] = {kSuctionArrow3, kSuctionArrow4};
inline constexpr Arrow kSprayArrows[3] = {kSprayArrow5, kSprayArrow6, kSprayArrow7};
inline constexpr Arrow kGermArrows[3] = {kGermArrow1, kGermArrow2, kGermArrow3};

// ---- sounds and voice lines ----
inline constexpr const char* kTap = "Tap Button.mp3";
inline constexpr const char* kVoices[kToolCount] = {
    "APPLY THE OINEMTN .mp3",
    "REMOVE THE UNWANTED THINGS .mp3",
    "SPRAY SOME ANTISEPTIC LIQUID .mp3",
    "USE THE LASER LIGHT .mp3",
    "REMOVE THE GERMS .mp3",
};
// Sound actions last as long as their clips.
inline constexpr float kCreamPutSeconds = 0.32f;
inline constexpr float kLaserLightSeconds = 1.4f;

// ---- step numbers ----
inline constexpr int kFullOpacity = 255;    // available
inline constexpr int kUnavailable = 254;    // not yet, or used: looks the same
inline constexpr int kSuckedAtOrBelow = 5;  // a sucked mark goes at this opacity
inline constexpr int kEvaluationsPerMove = 5;
inline constexpr int kSprayHitsNeeded = 3;
inline constexpr int kGermCount = 3;
inline constexpr Vec2 kSuctionBurst{379.083, 262.376};

// Seconds.
inline constexpr float kEntrySoundAfter = 1.f;
inline constexpr float kOintmentPause = 3.5f;  // touch off, then the pipe comes in
inline constexpr float kSprayRearm = 0.7f;     // mark 5 can be sprayed again after this
inline constexpr float kLaserNextTool = 2.f;
inline constexpr float kGermPause = 1.f;
inline constexpr float kPhaseDoneAfter = 1.f;

}  // namespace glimmora::pimple
