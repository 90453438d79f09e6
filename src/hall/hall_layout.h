// The hall's tables: what each level brings, where every fixed piece of the hall stands and
// what a customer carries. Positions are design units of the 768 x 1024 portrait space (scaled
// by the layout's factors when placed); positions inside a customer are in her figure's space.
#pragma once

#include "platform/core/types.h"

namespace glimmora::hall {

inline constexpr int kLevels = 20;
// The largest level has 18 customers; the slots leave room for 20.
inline constexpr int kMaxCustomers = 20;
inline constexpr int kStations = 6;
inline constexpr int kWaitingChairs = 6;
inline constexpr int kTools = 4;

// ---- levels ----

struct LevelParams {
    int customers;
    int toolCount;   // tools on the panel
    int treatments;  // treatments per customer; 0: a random 1..toolCount for each
};
inline constexpr LevelParams kLevelTable[kLevels] = {
    {1, 1, 1},  {2, 1, 1},  {2, 2, 2},  {3, 2, 0},  {4, 2, 0},  {4, 2, 0},  {3, 3, 0},
    {4, 3, 0},  {5, 3, 0},  {6, 4, 0},  {7, 4, 0},  {9, 4, 0},  {9, 4, 0},  {10, 4, 0},
    {11, 4, 0}, {12, 4, 0}, {13, 4, 0}, {15, 4, 0}, {16, 4, 0}, {18, 4, 0},
};

// ---- customers ----

// The four poses, each a skeleton per look: "<prefix><look>.json" / ".atlas".
enum Pose { kStanding = 0, kSitting = 1, kSide = 2, kBack = 3, kPoses = 4 };
inline constexpr const char* kPosePrefixes[kPoses] = {"Standing_girl_", "Sitting_girl_",
                                                      "Girl_Side_", "Girl_Back_"};
inline constexpr const char* kPoseAnimations[kPoses] = {"Walk_Step_2", "Idle_Happy_EB", "Walk_EB",
                                                        "Walk"};
inline constexpr int kLooks = 4;

// Every customer waits for her call here, hidden, and walks back here on her way out.
inline constexpr eng::Vec2 kFigureHome{132.f, 712.f};
// The foot of the door, where an entry turns sideways.
inline constexpr eng::Vec2 kEntryTurn{131.f, 580.f};
// Where an exit turns towards the door: x, and how far below where she stood.
inline constexpr float kExitTurnX = 80.f;
inline constexpr float kExitTurnDrop = 10.f;
inline constexpr eng::Vec2 kExitDoor{131.f, 690.f};
// A waiting spot is its chair moved this far down.
inline constexpr float kWaitSpotDrop = 70.f;

// Walking speeds: seconds per design unit of x (sideways legs) and of y (the leg to the door).
inline constexpr float kSideSecondsPerUnit = 0.004f;
inline constexpr float kDoorSecondsPerUnit = 0.008f;
inline constexpr float kEntryStartDelay = 0.4f;  // seconds
inline constexpr float kEntryDownSeconds = 1.f;
inline constexpr float kEntryLockSeconds = 5.f;
// The door opens this long before an exiting customer reaches it.
inline constexpr float kDoorEarly = 0.2f;
inline constexpr float kDoorSlide = 300.f;  // design units to the left
inline constexpr float kDoorSlideSeconds = 0.5f;
inline constexpr float kLeftHallPause = 1.f;  // seconds at the door before she is gone

// Patience: a full bar of 100 % lasts 15 s.
inline constexpr float kPatienceSecondsPerPercent = 0.15f;
// With the parent's relaxed patience: customers wait this many times as long, and on the
// first levels none of them leaves unserved.
inline constexpr float kRelaxedPatienceFactor = 3.f;
inline constexpr int kLastLevelNobodyLeaves = 5;
// A treatment: the room, then this long in the hall before her next step.
inline constexpr float kTreatmentSeconds = 10.f;
inline constexpr int kCountdownStart = 9;
inline constexpr float kCountdownTick = 1.f;
inline constexpr float kCountdownLinger = 0.6f;
inline constexpr int kCoinsPerTreatment = 30;

// The children of a customer's standing figure that are plain sprites.
enum class CustomerSprite {
    Shadow,
    RequestBubble,
    DropGlow,
    PatienceFrame,
    RewardBubble,
    RewardStar,
    CollectIcon
};
struct CustomerSpriteRow {
    CustomerSprite which;
    const char* image;
    eng::Vec2 pos;
    bool scaledPos;  // the position goes through the layout's factors
    int tag;
    float scaleX, scaleY;
    bool shown;
    int z;
};
inline constexpr int kShadowZ = 1;
// The poses (sitting, side, back) are children at z 1: what she says (her request, her patience,
// her reward and its collect tick) stands in front of them, or her head would hide it.
inline constexpr int kOverPosesZ = 2;
inline constexpr CustomerSpriteRow kCustomerSprites[] = {
    {CustomerSprite::Shadow,
     "Common_Char_shadow.png",
     {0, 10},
     false,
     -1,
     0.1f,
     0.1f,
     true,
     kShadowZ},
    {CustomerSprite::RequestBubble,
     "PopUpGirl.png",
     {-40, 237},
     true,
     13,
     1,
     1,
     false,
     kOverPosesZ},
    // The glow under a drop lights her from behind.
    {CustomerSprite::DropGlow, "Timer_Shadow.png", {-10, 102}, false, 51, 1, 1.5f, false, 0},
    {CustomerSprite::PatienceFrame,
     "Progress_Frame.png",
     {-40, 220},
     false,
     12,
     1,
     1,
     false,
     kOverPosesZ},
    {CustomerSprite::RewardBubble,
     "PopUpGirl.png",
     {-40, 237},
     false,
     21,
     1,
     1,
     false,
     kOverPosesZ},
    {CustomerSprite::RewardStar,
     "Level_star_2.png",
     {-20, 247},
     false,
     22,
     0.5f,
     0.5f,
     false,
     kOverPosesZ},
    {CustomerSprite::CollectIcon,
     "Timer_Done.png",
     {-40, 217},
     false,
     25,
     0.7f,
     0.7f,
     false,
     kOverPosesZ},
};
inline constexpr const char* kPatienceImage = "GirlProgress.png";
inline constexpr eng::Vec2 kPatiencePos{-40, 220};
inline constexpr int kPatienceTag = 11;
inline constexpr eng::Vec2 kEarnedPos{-40, 277};
// The reward bubble (112 x 130) less its rim: the word over the star and the coins (Arabic
// and Devanagari lines are the tallest).
inline constexpr eng::Size kEarnedBox{92, 34};
inline constexpr int kEarnedTag = 23;
inline constexpr eng::Vec2 kCoinLabelPos{-60, 247};
inline constexpr int kCoinLabelTag = 24;
inline constexpr float kRewardFontSize = 20.f;

// The treatment countdown, above her head. It only shows while she sits, whose head then reaches
// y 260 of her figure: at y 225 the bubble hid her face (and her smile after the treatment), so it
// stands higher, its tail over her head.
inline constexpr const char* kCountdownImage = "Timer_Pop_Up.png";
inline constexpr eng::Vec2 kCountdownPos{0, 312};
inline constexpr int kCountdownZ = 13;
inline constexpr float kCountdownFontSize = 30.f;

// ---- the fixed pieces of the hall ----

inline constexpr eng::Vec2 kWaitingChairPos[kWaitingChairs] = {{248, 657}, {344, 656}, {439, 656},
                                                               {532, 657}, {627, 659}, {721, 656}};

// Station c (1-based) is index c - 1: its marker (the highlighted chair) and its chair stand
// at the same place; stations 4..6 are the front row and draw over the back row.
inline constexpr eng::Vec2 kStationPos[kStations] = {{633, 488}, {389, 486}, {184, 489},
                                                     {633, 266}, {400, 275}, {184, 275}};
inline constexpr int kStationChairZ[kStations] = {4, 4, 4, 8, 8, 8};
inline constexpr float kStationChairScale = 0.9f;
inline constexpr eng::Vec2 kTablePos[kStations] = {{718, 388}, {476, 388}, {268, 390},
                                                   {726, 175}, {484, 175}, {270, 175}};
inline constexpr int kTableZ[kStations] = {6, 6, 6, 10, 10, 10};
// A seated customer sits this far left of and below her station's marker.
inline constexpr eng::Vec2 kSeatOffset{-15, -100};
inline constexpr float kSeatSeconds = 0.3f;
// Seating takes the station for this long (its marker fades back to free).
inline constexpr float kStationBusySeconds = 15.3f;
inline constexpr uint8_t kStationFree = 255;
inline constexpr uint8_t kStationTaken = 254;

// Where a tool of the panel rests (its picture and its home are its room's, in hall_rooms.h);
// the extra pixels go on after scaling.
struct ToolHome {
    eng::Vec2 pos;
    float pixelsUp;
};
inline constexpr int kToolZ = 15;
// A dragged tool floats this far above the finger.
inline constexpr float kToolLift = 60.f;
inline constexpr float kToolReturnSeconds = 0.3f;

// Request icon j stands for tool j + 1 (its picture is its room's, in hall_rooms.h); its place
// in the bubble depends on the level's tool count (row toolCount - 1).
inline constexpr eng::Vec2 kIconPoints[kTools][kTools] = {
    {{56, 84}, {}, {}, {}},
    {{36, 84}, {76, 84}, {}, {}},
    {{26, 94}, {86, 94}, {56, 70}, {}},
    {{36, 95}, {86, 95}, {36, 70}, {71, 70}},
};

// Plain pieces of decor at the bottom, placed once and never touched again (z 0).
struct DecorRow {
    const char* image;
    eng::Vec2 pos;
    float pixelsUp;
};
inline constexpr DecorRow kDecor[] = {
    {"Hall_clothes.png", {32, 3}, 0},
    {"Hall_Down_table.png", {177, -2}, 0},
    {"Hall_Panel.png", {547, 34}, 10},  // the tool panel
};

inline constexpr const char* kBackground = "Hall_bg.png";
inline constexpr eng::Vec2 kBackgroundPos{384, 512};
inline constexpr const char* kDoorImage = "Hall_dooor.png";
inline constexpr eng::Vec2 kDoorPos{95, 930};
// The reward probe: half the popup image around the finger.
inline constexpr const char* kTapProbeImage = "Timer_Pop_Up.png";
inline constexpr eng::Vec2 kTapProbePos{92, 950};
inline constexpr const char* kWaitingChairImage = "Hall_waiting_chair.png";
inline constexpr const char* kStationMarkerImage = "Hall_Highlight_Chair.png";
inline constexpr const char* kStationChairImage = "Hall_chair.png";
inline constexpr const char* kTableImage = "Hall_table.png";
inline constexpr const char* kCounterImage = "panel.png";
inline constexpr eng::Vec2 kCounterPos{354, 942};
inline constexpr eng::Vec2 kCountLabelPos{354, 945};
inline constexpr int kCountLabelZ = 10;
inline constexpr float kCountFontSize = 25.f;
inline constexpr const char* kCoinBoxImage = "CoinBox.png";
inline constexpr eng::Vec2 kCoinBoxPos{605, 942};
inline constexpr int kCoinBoxZ = 10;
inline constexpr const char* kPauseImage = "Levelpause.png";
inline constexpr eng::Vec2 kPausePos{56, 942};
inline constexpr int kPauseZ = 10;
inline constexpr float kPauseSqueeze = 0.85f;  // of the vertical scale
inline constexpr const char* kProgressImage = "Timer_Loading.png";
inline constexpr eng::Vec2 kProgressPos{618, 943};
inline constexpr int kProgressZ = 20;
inline constexpr int kHintZ = 100;

// ---- rewards and progress ----

inline constexpr const char* kRewardParticles = "eventPartical2.plist";
inline constexpr int kRewardParticlesZ = 13;
inline constexpr eng::Vec2 kCoinBoxTarget{614, 940};
inline constexpr float kRewardFlightSeconds = 0.5f;
inline constexpr float kProgressDelay = 0.5f;
inline constexpr float kProgressRunSeconds = 0.1f;

// ---- timers ----

inline constexpr float kStarViewFirst = 3.f;  // seconds
inline constexpr float kStarViewEvery = 8.f;
inline constexpr unsigned kStarViewRepeats = 2;  // after the first call
inline constexpr float kCheckerFirst = 20.f;
inline constexpr float kCheckerEvery = 6.f;
// GirlChecker calls someone in only while fewer are in the hall.
inline constexpr int kCheckerCrowd = 3;
inline constexpr float kBackKeyFade = 1.f;  // seconds

// ---- faces ----

// Her expression: an animation on its own track over the motion of track 0, on the standing
// and sitting figures (the side and back views do not show her face).
enum class Face { Calm, Smile, Beam, Worried, Anxious, Sad };
inline constexpr int kFaceTrack = 1;
inline constexpr const char* kFaceAnimation[] = {"Face_Calm",    "Face_Smile",   "Face_Beam",
                                                 "Face_Worried", "Face_Anxious", "Face_Sad"};
// Patience (percent of the bar) under which she looks worried, then anxious.
inline constexpr float kWorriedBelow = 50.f;
inline constexpr float kAnxiousBelow = 25.f;

// ---- sounds ----

inline constexpr const char* kTapSound = "Tap Button.mp3";
inline constexpr const char* kRewardSound = "PARTICLE.mp3";
inline constexpr const char* kSeatSound = "character put in chiar.mp3";
inline constexpr const char* kToolDropSound = "tool drag to character table.mp3";
// The hall's own moments, heard too: the door's bell as it slides, a soft "oh" from a customer
// whose patience ran out, a gentle phrase when the level is lost.
inline constexpr const char* kDoorSound = "door.mp3";
inline constexpr const char* kUnservedSound = "customer leaves.mp3";
inline constexpr const char* kLevelFailedSound = "level failed.mp3";

}  // namespace glimmora::hall
