// Kills during saves. A child plays a round of the game's saves (the launch, the level map's
// coin rewrite, a progress save of coins, stars and the unlocked level in one frame, a language
// pick, the main screen's shared screenshot, Java callbacks in and out of the background, a
// driver screenshot) and is killed at one save call after another: every call that creates,
// writes, syncs, links, renames or removes a file of its writable folder. An uncut round shows
// each kept file (the store's file and its spare copy, the two pictures) as every save call
// left it; after a kill, each one must be as the uncut round had it just before the call that
// was cut, and that must be a whole file (one the store reads without a word, a picture that
// decodes): the state before the cut save or after it, never a mixture, never older. The game
// then starts again on the folder with the progress it had.
//
// The rounds follow each other: each starts from the folder the previous one left. The tests
// kill at a fixed sample of the save calls (one in kSampleOneIn); GLIMMORA_SAVE_KILLS=all kills
// at every one, over kFullRounds rounds (see docs/robustness.md).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "faults/save_killer.h"
#include "faults/save_round.h"
#include "faults/scratch_folder.h"
#include "main/driver/driver.h"
#include "main/driver/driver_json.h"
#include "platform/engine.h"
#include "platform/render/sdl/image_loader.h"
#include "platform/services/event_log.h"
#include "platform/services/platform.h"
#include "platform/store/settings_store.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr long kSampleOneIn = 7;
// The full run: every save call of 13 rounds, over a thousand kills.
constexpr int kSampleRounds = 2, kFullRounds = 13;

bool killAtEveryCall() {
    const char* all = std::getenv("GLIMMORA_SAVE_KILLS");
    return all && std::string(all) == "all";
}

TracedRun playRound(const std::string& folder, long killAt, const CallHook& returned = nullptr) {
    return runKilledAt(
        folder, killAt,
        [&] { childDriver = std::make_unique<glimmora::Driver>(optionsFor(folder)); },
        playSaveRound, returned);
}

// The game started again on the folder: its store as the launch found it and after a second
// of play, and the store's log lines.
json startAgain(const std::string& folder) {
    const TracedRun run = runKilledAt(
        folder, 0, [&] { childDriver = std::make_unique<glimmora::Driver>(optionsFor(folder)); },
        [](int report) {
            json out;
            out["before"] = glimmora::storeJson(childDriver->engine().store());
            ok(*childDriver, "launch"), ok(*childDriver, "wait 1");
            out["after"] = childDriver->state()["store"];
            json lines = json::array();
            for (const eng::LogEvent& e : childDriver->engine().events().logs)
                if (e.text.rfind("settings:", 0) == 0) lines.push_back(e.text);
            out["settingsLog"] = lines;
            writeReport(report, out.dump(-1, ' ', false, json::error_handler_t::replace));
        });
    if (!run.finished) return {{"error", run.how}};
    return json::parse(run.report, nullptr, false);
}

// The temporary names carry random letters: the same call, whatever they are.
std::string withoutRandomNames(const std::string& calls) {
    static const std::regex temporary(R"(\.tmp-[A-Za-z0-9]{6})");
    return std::regex_replace(calls, temporary, ".tmp-XXXXXX");
}

std::string firstLines(const std::string& text, long n) {
    size_t at = 0;
    for (long i = 0; i < n && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string lineAt(const std::string& text, long n) {
    std::istringstream in(text);
    std::string line;
    for (long i = 0; i < n && std::getline(in, line); ++i) {
    }
    return line;
}

// The progress a player would miss: every key the game keeps, as stored.
json progressOf(const json& store) {
    json out = json::object();
    for (const auto& [key, value] : store.items())
        if (key == "CoinCollect" || key == "EnableLevel" || key.rfind("StarCount", 0) == 0 ||
            key == "MyMultiLanguageID" || key == "IsLocalAppLanguage")
            out[key] = value;
    return out;
}

// The files a save keeps, and how each one stood after each save call of a round that
// touched it (nullopt: not there).
constexpr const char* kKept[] = {"settings.json", "settings.json.prev", "Image_Save.png",
                                 "shot.png"};
using Version = std::pair<long, std::optional<std::string>>;
using Timelines = std::map<std::string, std::vector<Version>>;

std::optional<std::string> contentOf(const std::string& path) {
    if (!fs::is_regular_file(path)) return std::nullopt;
    return readFile(path);
}

bool mentions(const std::string& line, const std::string& name) {
    std::istringstream words(line);
    for (std::string w; words >> w;)
        if (w == name) return true;
    return false;
}

// Whether a kept file is whole: the store takes it without a word, a picture decodes.
bool isWhole(const std::string& name, const std::string& bytes) {
    static std::map<std::string, bool> judged;
    const std::string key = name + '\0' + bytes;
    if (auto it = judged.find(key); it != judged.end()) return it->second;
    ScratchFolder alone;
    const std::string file = name.ends_with(".png") ? name : "settings.json";
    alone.fill({{file, bytes}});
    bool whole;
    if (name.ends_with(".png")) {
        whole = eng::sdl::loadImage(alone.path(file)).surface != nullptr;
    } else {
        eng::EventLog events;
        eng::Platform platform(events, "en", alone.root());
        platform.setQuietStderr(true);
        eng::SettingsStore store(alone.path(file), &platform);
        whole = events.logs.empty();
    }
    return judged[key] = whole;
}

TEST(SaveFaults, AKillAtAnySaveCallLeavesEachFileAsItsLastSaveAndTheGameStartsAgain) {
    const bool all = killAtEveryCall();
    Files baseline;  // a fresh install: nothing saved yet
    int kills = 0, rounds = all ? kFullRounds : kSampleRounds;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The uncut round: its save calls, and what each rename put in place.
        ScratchFolder reference;
        reference.fill(baseline);
        Timelines timelines;
        const TracedRun uncut =
            playRound(reference.root(), 0, [&](long call, const std::string& line) {
                for (const char* name : kKept)
                    if (mentions(line, name))
                        timelines[name].emplace_back(call, contentOf(reference.path(name)));
            });
        if (!uncut.traced) GTEST_SKIP() << "cannot trace a child here: " << uncut.how;
        ASSERT_TRUE(uncut.finished) << uncut.how;
        ASSERT_TRUE(timelines.count("settings.json") && timelines.count("Image_Save.png"))
            << uncut.calls;
        const std::string calls = withoutRandomNames(uncut.calls);

        const long offset = round % kSampleOneIn;
        for (long k = 1; k <= uncut.saveCalls; ++k) {
            if (!all && (k + offset) % kSampleOneIn != 0) continue;
            const std::string where =
                "killed at save call " + std::to_string(k) + ": " + lineAt(uncut.calls, k);
            SCOPED_TRACE(where);
            ScratchFolder folder;
            folder.fill(baseline);
            const TracedRun cut = playRound(folder.root(), k);
            ASSERT_TRUE(cut.killed) << cut.how;
            ++kills;
            // The same round up to the kill (or the expectations below mean nothing).
            ASSERT_EQ(withoutRandomNames(firstLines(cut.calls, k)), firstLines(calls, k));

            for (const char* name : kKept) {
                std::optional<std::string> expected;
                if (auto it = baseline.find(name); it != baseline.end()) expected = it->second;
                for (const auto& [call, content] : timelines[name])
                    if (call < k) expected = content;
                const std::optional<std::string> left = contentOf(folder.path(name));
                EXPECT_TRUE(left == expected) << name << " is not as the uncut round had it";
                if (expected) {
                    EXPECT_TRUE(isWhole(name, *expected))
                        << "a kill here leaves " << name << " torn";
                }
            }
            // The game starts again on it: the store takes the file without a word, and the
            // progress saved before the kill is there after the launch.
            const json again = startAgain(folder.root());
            ASSERT_FALSE(again.contains("error")) << again.dump();
            EXPECT_EQ(again["settingsLog"], json::array());
            EXPECT_EQ(progressOf(again["after"]), progressOf(again["before"]));
            if (!fs::exists(folder.path("settings.json"))) {
                EXPECT_EQ(again["before"], json::object());
            }
        }
        baseline = reference.files();
    }
    std::printf("%d kills in %d rounds\n", kills, rounds);
}

}  // namespace
}  // namespace faults
