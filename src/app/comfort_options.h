// The parent's corner: four options that make the game kinder to a young or slow player. Each
// is kept in a settings key of its own, off while the key is missing, so a game whose options
// were never touched plays exactly as it always did. Scenes read them when they start.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace glimmora {

enum class Comfort {
    RelaxedPatience,  // customers wait three times as long; none leaves unserved on levels 1-5
    TapToMove,        // tap a thing, then where it goes; a finger held still rubs
    TiltByTouch,      // the mixing room's bottle and jar tilt by touch
    HintsEveryTime,   // the first-play hint on every play of a level
};
inline constexpr int kComfortCount = 4;

struct ComfortOption {
    Comfort which;
    const char* key;   // its bool key in the settings store
    const char* word;  // its name in --options
};
inline constexpr std::array<ComfortOption, kComfortCount> kComfortOptions{{
    {Comfort::RelaxedPatience, "ParentRelaxedPatience", "relaxed"},
    {Comfort::TapToMove, "ParentTapToMove", "tap"},
    {Comfort::TiltByTouch, "ParentTiltByTouch", "tilt-touch"},
    {Comfort::HintsEveryTime, "ParentHintsEveryTime", "hints"},
}};

// Which options are on, by Comfort.
using ComfortSet = std::array<bool, kComfortCount>;

inline const ComfortOption& comfortOption(Comfort c) {
    return kComfortOptions[static_cast<size_t>(c)];
}

// Through the current engine's store.
bool comfortOn(Comfort c);
// Writes the key and flushes the store.
void setComfort(Comfort c, bool on);

// "relaxed,tap" -> those on, the others off; an empty list turns all off. Nullopt, with the
// reason in `error`, for a word that names no option.
std::optional<ComfortSet> parseComfortList(const std::string& list, std::string& error);

}  // namespace glimmora
