// The mask-mixing room's tables: the tray's five tools with their held sprites, hints and hint
// hands, the bowl, the zones, the effects and the places the steps move things to. Design
// units (768 x 1024), scaled by the layout's factors where they are used; offsets called raw
// are added as they stand.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace glimmora::mixer {

using eng::Vec2;

// Out of sight and out of reach.
inline constexpr Vec2 kParked{10000, 10000};
inline constexpr float kOffScreen = 100000000.f;

// ---- the tools, in tray order ----
enum Tool { kNoTool, kOil, kHoney, kLemon, kKnife, kSpoon };
inline constexpr int kToolCount = 5;

// The availability marker: only an icon at exactly 255 can be picked up; 254 looks the same.
inline constexpr int kAvailable = 255;
inline constexpr int kNotAvailable = 254;

struct ToolRow {
    const char* name;   // as the room reports it
    Vec2 slot;          // icon and shadow, in the tray's own space
    const char* held;   // the sprite that follows the finger
    Vec2 heldOffset;    // raw, from the finger
    const char* voice;  // played on the first press; null: none
    Vec2 handStart;     // the hint hand's loop
    Vec2 handTarget;
    float handPause;  // seconds at the target
};
inline constexpr ToolRow kTools[kToolCount] = {
    {"oil",
     {104.496, 104.604},
     "mixer_oil_bottle.png",
     {0, 100},
     "POUR SOME OLIVE OIL IN THE BOWL .mp3",
     {119.517, 92.718},
     {600.719, 840.510},
     0.3f},
    {"honey",
     {252.218, 98.769},
     "mixer_honey_jar1.png",
     {0, 100},
     "NOW ADD SOME HONEY .mp3",
     {280.206, 96.608},
     {543.770, 670},
     0.3f},
    {"lemon",
     {438.950, 63.757},
     "main_lemon.png",
     {0, 100},
     nullptr,
     {480.206, 96.608},
     {382.001, 444.137},
     0.3f},
    {"knife",
     {594.668, 95.743},
     "knife.png",
     {0, 100},
     "CUT THE LEMON WITH KNIFE.mp3",
     {632.598, 92.718},
     {396.049, 445.217},
     0.f},
    {"spoon",
     {689.439, 93.798},
     "honey_haddle_1.png",
     {-70, -150},
     "STIR IT WELL .mp3",
     {724.451, 73.699},
     {382.001, 444.137},
     0.3f},
};
inline constexpr const char* kIconFormat = "Panel_Tool_mixer%d.png";
inline constexpr const char* kShadowFormat = "Panel_Tool_mixer_shadow%d.png";
inline constexpr const char* kHintFormat = "Mixer_hint%d.png";
inline constexpr int kHeldZ = 2;
inline constexpr int kHintHandZ = 10;
// The icons' pulse: down to 0.9 and back, half a second each way.
inline constexpr float kPulseLow = 0.9f;
inline constexpr float kPulseSeconds = 0.5f;
inline constexpr float kHintPopScale = 1.5f;
inline constexpr float kHintPopSeconds = 0.1f;
inline constexpr Vec2 kHintPlace{684.576, 919.396};

// ---- the room ----
inline constexpr Vec2 kWallDecoration{125.569, 874.442};
inline constexpr Vec2 kTray{384.057, 96};
inline constexpr float kTrayScaleY = 0.85f;  // not scaled by the layout
// The spare lemons beside the lemon icon, and their shadows, in the tray's space.
inline constexpr Vec2 kSpareLemons[2] = {{404.046, 90.772}, {450.945, 74.779}};

inline constexpr Vec2 kBowl{382.001, 444.137};
inline constexpr Vec2 kMixture{398.967, 386.215};
inline constexpr int kBowlZ = 2;
// The bowl makes room for the cutting board, off the right edge.
inline constexpr Vec2 kBowlAway{1200, 444.137};
inline constexpr Vec2 kMixtureAway{1200, 370.222};

inline constexpr Vec2 kHoneyStream{524.751, 540.961};
inline constexpr float kHoneyFrameSeconds = 0.5f;

// The tilt hints rock over the bottle (1) and the jar (2).
inline constexpr Vec2 kTiltHints[2] = {{571.625, 827.542}, {544.734, 670}};
inline constexpr float kTiltRock = 30.f;  // degrees each way
inline constexpr float kTiltRockSeconds = 0.2f;
inline constexpr int kTiltHintZ = 10;
// Where the desktop's picture of the arrow keys stands: under the bottle, clear of the bowl.
inline constexpr Vec2 kTiltKeysPicture{564.734, 650};

// Drop zones: "fullBlocker_new.png" (10 units) scaled up, behind the background.
struct Zone {
    Vec2 pos;
    float scale;  // times the average layout scale
};
inline constexpr Zone kBottleZone{{543.770, 891.299}, 20};
inline constexpr Zone kJarZone{{543.770, 670}, 20};
inline constexpr Zone kBoardZone{{405.991, 655.723}, 5};

// Where the bottle and the jar stand to be tilted, and the knife lies to cut.
inline constexpr Vec2 kBottlePlace{564.734, 833.378};
inline constexpr Vec2 kJarPlace{544.734, 670};
inline constexpr Vec2 kKnifePlace{438.950, 515.026};

// ---- effects ----
inline constexpr Vec2 kOilDropStart{417.986, 799.446};
// Each drop shows at `shows` and falls into the bowl while fading from `falls` (seconds after
// the pour); the third hangs a moment at the bottle's neck.
struct OilDrop {
    float shows, falls;
};
inline constexpr OilDrop kOilDrops[3] = {{0.f, 0.f}, {0.7f, 0.7f}, {1.f, 1.2f}};
inline constexpr float kOilDropFallSeconds = 0.5f;

inline constexpr Vec2 kCuttingSpot{396.049, 445.217};
inline constexpr Vec2 kCutGuide{396.049, 443.056};
inline constexpr Vec2 kSqueezingHand{570.678, 633.894};
inline constexpr float kSqueezeFrameSeconds = 0.3f;
inline constexpr Vec2 kLemonDropStart{395.076, 633.894};
inline constexpr float kLemonDropSeconds = 0.5f;

inline constexpr Vec2 kSwipeHandStart{427.927, 521.077};
inline constexpr Vec2 kSwipeHandEnd{427.927, 321.077};

// ---- the steps ----
// The tilt tests: the sample's x turns a bottle by this many degrees per event; a bottle pours
// at -75 or less, then lies at -90; it never turns past upright or past lying.
inline constexpr float kTiltDegreesPerG = 50.f;
inline constexpr float kTiltHintGoneAt = -5.f;
inline constexpr float kPoursAt = -75.f;
inline constexpr float kLying = -90.f;
inline constexpr float kUpright = 0.f;

// The knife cuts on a downward swipe strictly between these (design units).
inline constexpr float kCutMin = 60.f;
inline constexpr float kCutMax = 100.f;
inline constexpr Vec2 kKnifeDown{438.950, 320};
inline constexpr Vec2 kCutLemonAway{-1200, 445.217};

// The spoon stirs between two points, tilted.
inline constexpr Vec2 kStir[2] = {{365.035, 475.043}, {430.953, 478.068}};
inline constexpr float kStirLegSeconds = 0.3f;
inline constexpr float kSpoonTilt = -40.f;
inline constexpr float kStirSeconds = 3.f;
inline constexpr float kMixFrameSeconds = 0.2f;
inline constexpr int kMixFrames = 10;  // "oile_animation1.png" .. "oile_animation10.png"

// Sound clips started by sound actions, with their lengths (seconds).
struct Clip {
    const char* file;
    float seconds;
};
inline constexpr Clip kOilPour{"oil  pour.mp3", 1.2f};  // two blanks in the name
inline constexpr Clip kHoneyPour{"liquid pour.mp3", 1.5f};
inline constexpr Clip kLemonDrops{"lemon drops.mp3", 0.57f};
inline constexpr Clip kLemonSqueeze{"lemon squeeze 1.mp3", 0.6f};

// The format with the number in it ("Mixer_hint%d.png", 3 -> "Mixer_hint3.png").
std::string numbered(const char* format, int n);

}  // namespace glimmora::mixer
