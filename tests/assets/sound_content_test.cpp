// What the pack's sounds sound like, decoded: every voice line exists in every language that
// espeak-ng spoke, is heard and ends before the sound action that plays it cuts it off; every
// effect and tune is heard, fits its length and is not clipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "assets/read_files.h"
#include "assets/sound_decode.h"

namespace fs = std::filesystem;

namespace {

using assets_test::readFile;
using assets_test::readJson;

const std::string kPack = GLIMMORA_BUILD_DIR "assets/";
const std::string kSources = GLIMMORA_SOURCE_DIR;
// Quieter than this (RMS of full scale) is silence for a child at a phone's volume.
constexpr double kHeard = 0.02;

// The length of the sound action that plays each sound: the game writes the file name and the
// length side by side ({"IT;S TIME FOR SPA.mp3", 1.95f}, voice("USE THE LASER .mp3", 1.49f,
// ...)). The shortest, where a file is played by several.
std::map<std::string, double> soundActionLengths() {
    std::map<std::string, double> out;
    const std::regex pair(R"re("([^"\n]+\.mp3)"\s*,\s*([0-9]+\.[0-9]*)f)re");
    for (const char* folder : {"src/fx", "src/hall", "src/menus", "src/rooms"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSources + folder)) {
            const std::string text = readFile(entry.path().string());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), pair);
                 it != std::sregex_iterator(); ++it) {
                const double seconds = std::stod((*it)[2]);
                auto [at, fresh] = out.emplace((*it)[1], seconds);
                if (!fresh) at->second = std::min(at->second, seconds);
            }
        }
    }
    return out;
}

class PackSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        info_ = readJson(kPack + "pack.json");
        ASSERT_TRUE(info_.is_object()) << "no pack.json in " << kPack;
        if (!info_.value("sounds", false))
            GTEST_SKIP() << "the pack was built without sounds: " << info_.value("soundNote", "");
        if (const std::string why = assets_test::openDecoder(); !why.empty())
            GTEST_SKIP() << "no audio decoder here: " << why;
    }
    nlohmann::json info_;
};

TEST_F(PackSounds, VoiceLinesAreSpokenInEveryLanguageAndEndBeforeTheirSoundAction) {
    const nlohmann::json voices = readJson(kSources + "assets/voices.json");
    ASSERT_TRUE(voices.is_object());
    const auto spoken = info_.value("voiceLanguages", std::vector<std::string>{});
    if (spoken.empty()) GTEST_SKIP() << "voice lines were left out: " << info_["soundNote"];
    // A language espeak-ng lacks here is named by the note; the others must all be there.
    for (const auto& [code, voice] : voices["voices"].items()) {
        if (std::find(spoken.begin(), spoken.end(), code) == spoken.end()) {
            EXPECT_NE(info_.value("soundNote", "").find(code), std::string::npos) << code;
        }
    }
    const std::map<std::string, double> actions = soundActionLengths();
    ASSERT_FALSE(actions.empty()) << "no sound action lengths found in the game's sources";
    int checked = 0;
    for (const auto& [name, line] : voices["lines"].items()) {
        const auto action = actions.find(name);
        if (action != actions.end()) {
            // The build speeds a line up to the limit it is told: it must be the game's.
            EXPECT_NEAR(line.value("limit", 0.0), action->second, 1e-6)
                << name << ": voices.json's limit is not the length the game plays it for";
        }
        for (const std::string& code : spoken) {
            const std::string file = code == "en" ? name : code + "/" + name;
            const assets_test::SoundMeasure m = assets_test::measureSound(kPack + file);
            ASSERT_TRUE(m.error.empty()) << file << ": " << m.error;
            EXPECT_GT(m.rms, kHeard) << file << " is silent";
            EXPECT_GT(m.seconds, 0.3) << file;
            EXPECT_EQ(m.clipped, 0) << file;
            if (action != actions.end()) {
                EXPECT_LE(m.heardUntil, action->second)
                    << file << " is cut off by its sound action of " << action->second << " s";
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, int(voices["lines"].size() * spoken.size()));
}

TEST_F(PackSounds, EffectsAndMusicAreHeardUnclippedAndFitTheirLengths) {
    const bool music = info_.value("music", false);
    std::istringstream list(readFile(kSources + "assets/sounds.tsv"));
    const std::map<std::string, double> actions = soundActionLengths();
    int checked = 0;
    for (std::string row; std::getline(list, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> cols;
        std::istringstream fields(row);
        for (std::string f; std::getline(fields, f, '\t');) cols.push_back(f);
        ASSERT_GE(cols.size(), 3u) << row;
        if (cols[1] == "music" && !music) continue;
        const assets_test::SoundMeasure m = assets_test::measureSound(kPack + cols[0]);
        ASSERT_TRUE(m.error.empty()) << cols[0] << ": " << m.error;
        EXPECT_GT(m.rms, kHeard / 2) << cols[0] << " is silent";
        EXPECT_EQ(m.clipped, 0) << cols[0] << " is clipped";
        EXPECT_LT(m.peak, 0.999) << cols[0];
        if (const auto action = actions.find(cols[0]); action != actions.end()) {
            EXPECT_LE(m.heardUntil, action->second) << cols[0] << " is cut off by its sound action";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
    if (!music) GTEST_SKIP() << "music was left out: " << info_.value("soundNote", "");
}

}  // namespace
