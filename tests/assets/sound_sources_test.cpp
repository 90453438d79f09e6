// The asset tool's sounds from a small copy of the sources (one effect, one tune, one voice line
// in two languages): a machine without espeak-ng or the music programs still builds the pack
// and says in one line what it left out, and a rebuild re-makes only the sounds whose source
// changed and removes a language's file once that language is gone.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/pack_sources.h"

namespace {

namespace fs = std::filesystem;
using assets_test::readJson;

const char* const kEffect = "Tap Button.mp3";
const char* const kTune = "PARTICLE 1.mp3";
const char* const kVoice = "GLIMMORA.mp3";
const char* const kFrenchVoice = "fr/GLIMMORA.mp3";

std::string effects(const std::string& chain) {
    return std::string(kEffect) + "\teffect\t" + chain + "\t-\tnorm -3\n" + kTune +
           "\tmusic\tmusic/sparkle.abc\t-\ttrim 0 0.7 fade 0 0.7 0.35 norm -3\n";
}

std::string voices(const std::string& french) {
    std::string v = R"({"voices": {"en": {"voice": "en-us+f4", "speed": 150, "pitch": 72})";
    if (!french.empty()) v += R"(, "fr": {"voice": "fr-fr+f4", "speed": 150, "pitch": 70})";
    v += R"(}, "lines": {"GLIMMORA.mp3": {"limit": 2.7, "en": "Glimmora!")";
    if (!french.empty()) v += R"(, "fr": ")" + french + "\"";
    return v + "}}}\n";
}

// Where a program is on this machine's PATH; empty when it is not.
std::string programPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

class SoundSources : public assets_test::PackSources {
  protected:
    void SetUp() override {
        PackSources::SetUp();
        for (const char* p : {"sox", "espeak-ng", "abc2midi", "fluidsynth"})
            if (programPath(p).empty()) GTEST_SKIP() << p << " is not installed here";
        writeSources(effects("synth 0.06 sine 900:1700 fade q 0 0.06 0.045"), voices("Glimmora !"));
    }
    void writeSources(const std::string& tsv, const std::string& json) {
        std::ofstream(src() / "sounds.tsv") << tsv;
        std::ofstream(src() / "voices.json") << json;
    }
    // When each sound was last written; absent ones are left out.
    std::map<std::string, fs::file_time_type> madeAt() {
        std::map<std::string, fs::file_time_type> at;
        for (const char* f : {kEffect, kTune, kVoice, kFrenchVoice})
            if (fs::exists(out() / f)) at[f] = fs::last_write_time(out() / f);
        return at;
    }
    // The sounds a rebuild wrote again, compared with `before`.
    std::vector<std::string> remade(const std::map<std::string, fs::file_time_type>& before) {
        std::vector<std::string> out;
        for (const auto& [file, when] : madeAt()) {
            const auto was = before.find(file);
            if (was == before.end() || was->second != when) out.push_back(file);
        }
        return out;
    }
};

TEST_F(SoundSources, WithoutTheSpeakerAndTheMusicProgramsThePackBuildsAndSaysWhatItLeftOut) {
    // Only sox on the PATH: no espeak-ng, abc2midi or fluidsynth.
    const path bin = root_ / "bin";
    fs::create_directories(bin);
    fs::create_symlink(programPath("sox"), bin / "sox");
    ASSERT_EQ(build("PATH='" + bin.string() + "' "), 0) << errors_;

    EXPECT_TRUE(fs::exists(out() / kEffect));
    for (const char* f : {kTune, kVoice, kFrenchVoice}) EXPECT_FALSE(fs::exists(out() / f)) << f;
    const nlohmann::json info = readJson((out() / "pack.json").string());
    EXPECT_EQ(info.value("sounds", false), true);
    EXPECT_EQ(info.value("voices", true), false);
    EXPECT_EQ(info.value("music", true), false);
    // One line names both, with the packages that bring them.
    std::istringstream lines(errors_);
    int said = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("left out") == std::string::npos) continue;
        ++said;
        EXPECT_NE(line.find("voice lines (no espeak-ng: Debian package espeak-ng)"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("music (no abc2midi: Debian package abcmidi)"), std::string::npos)
            << line;
    }
    EXPECT_EQ(said, 1) << errors_;

    // Once the programs are there, the next build makes what was left out.
    ASSERT_EQ(build(), 0) << errors_;
    for (const char* f : {kEffect, kTune, kVoice, kFrenchVoice})
        EXPECT_TRUE(fs::exists(out() / f)) << f;
    EXPECT_EQ(errors_.find("left out"), std::string::npos) << errors_;
}

TEST_F(SoundSources, ARebuildRemakesOnlyTheSoundsWhoseSourceChanged) {
    ASSERT_EQ(build(), 0) << errors_;
    ASSERT_EQ(madeAt().size(), 4u) << errors_;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> remade;
    };
    const std::string tune = (src() / "music" / "sparkle.abc").string();
    const Step steps[] = {
        {"nothing changed", [] {}, {}},
        {"the effect's chain",
         [&] {
             writeSources(effects("synth 0.07 sine 800:1600 fade q 0 0.07 0.05"),
                          voices("Glimmora !"));
         },
         {kEffect}},
        {"the tune's notation",
         [&] { std::ofstream(tune, std::ios::app) << "g4 z12 |\n"; },
         {kTune}},
        {"the French words",
         [&] {
             writeSources(effects("synth 0.07 sine 800:1600 fade q 0 0.07 0.05"),
                          voices("Bonjour Glimmora !"));
         },
         {kFrenchVoice}},
    };
    for (const Step& s : steps) {
        const auto before = madeAt();
        s.change();
        ASSERT_EQ(build(), 0) << s.what << ": " << errors_;
        EXPECT_EQ(remade(before), s.remade) << s.what;
    }

    // French gone from the voices: its file goes with it, the others stay as they were.
    const auto before = madeAt();
    writeSources(effects("synth 0.07 sine 800:1600 fade q 0 0.07 0.05"), voices(""));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_FALSE(fs::exists(out() / kFrenchVoice));
    EXPECT_EQ(remade(before), std::vector<std::string>{}) << "kept sounds written again";
}

}  // namespace
