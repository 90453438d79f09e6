// Every settings-store key the game uses, with its type and default, and the helpers that read
// and write them. A write is always followed by a flush, so progress survives a crash.
// The key strings are what players' saved files and the Java side know: never rename them.
#pragma once

#include <cstdint>
#include <string>

namespace glimmora {

template <class T>
struct SavedKey {
    const char* name;
    T def;  // what a missing key reads as (the store's own default)
};

// A key per level, built from a format with the level number ("StarCount%d" with 3 gives
// "StarCount3": decimal, no leading zeros).
struct LevelKey {
    const char* format;
    int32_t def;
    std::string name(int level) const;
};

inline constexpr SavedKey<int32_t> kCoinCollect{"CoinCollect", 0};
inline constexpr SavedKey<int32_t> kEnableLevel{"EnableLevel", 0};
inline constexpr LevelKey kStarCount{"StarCount%d", 0};
inline constexpr LevelKey kIsHint{"isHint%d", 0};
inline constexpr SavedKey<int32_t> kSkipBtnTrue{"SkipBtnTrue", 0};
inline constexpr SavedKey<bool> kIsLocalAppLanguage{"IsLocalAppLanguage", false};
inline constexpr SavedKey<int32_t> kMyMultiLanguageID{"MyMultiLanguageID", 0};
inline constexpr SavedKey<bool> kOnlyOneStatisticsScreen{"ONly_one_Statistics_Screen", false};
inline constexpr SavedKey<float> kScaleRatio{"Scale_Ratio", 0.f};
inline constexpr SavedKey<bool> kAdGravityBottom{"Ad_Gravity_Bottom", false};
inline constexpr SavedKey<bool> kIsAdColonyAdAvailable{"isAdColonyAdAvailable", false};

// Number of levels whose stars the launch's progress reset clears.
inline constexpr int kStarKeysToReset = 25;

std::string StarCountKey(int level);
std::string isHintKey(int level);

// Reads through the store of the current engine.
int32_t load(const SavedKey<int32_t>& key);
bool load(const SavedKey<bool>& key);
float load(const SavedKey<float>& key);
int32_t load(const LevelKey& key, int level);

// Writes, then flushes the whole store.
void save(const SavedKey<int32_t>& key, int32_t value);
void save(const SavedKey<bool>& key, bool value);
void save(const SavedKey<float>& key, float value);
void save(const LevelKey& key, int level, int32_t value);

// Writes without a flush, for a value that the next flush may carry.
void saveWithoutFlush(const SavedKey<bool>& key, bool value);

}  // namespace glimmora
