// Every asset of the pack swapped, one at a time, for an empty file, a truncated copy and random
// bytes, under every scene that reads it: the scene opens through the driver (with SDL_mixer on
// SDL's dummy audio driver, so sounds are decoded too) and runs on without a crash, the asset
// drawn as a placeholder or left silent, said once in the log.
//
// The scenes come from the scene registry and the assets from the built pack, so new ones are
// swept without an edit here. Which assets a scene reads is learnt from a clean run on a copy
// of the pack watched with inotify. The tests run a fixed sample of the cases (about one in
// eight); GLIMMORA_BAD_ASSETS=all runs them all (see docs/robustness.md).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bad_assets/asset_folder.h"
#include "bad_assets/child_run.h"
#include "bad_assets/open_watch.h"
#include "common/log_lines.h"
#include "launch/scene_registry.h"
#include "main/driver/driver.h"
#include "platform/audio/sdl/sdl_audio.h"
#include "platform/engine.h"
#include "platform/services/log_text.h"

namespace badassets {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr unsigned kSampleOneIn = 8;
constexpr const char* kAllCases = "GLIMMORA_BAD_ASSETS";

enum class Damage { Empty, Truncated, Random };
constexpr Damage kDamages[] = {Damage::Empty, Damage::Truncated, Damage::Random};

const char* nameOf(Damage d) {
    switch (d) {
        case Damage::Empty:
            return "empty";
        case Damage::Truncated:
            return "truncated";
        case Damage::Random:
            return "random";
    }
    return "?";
}

// FNV-1a: a hash that is the same on every machine, for the sample and the random bytes.
uint64_t stableHash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string packPath(const std::string& name) {
    return std::string(GLIMMORA_BUILD_DIR) + "assets/" + name;
}

std::string readPack(const std::string& name) {
    std::ifstream in(packPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string damaged(const std::string& name, Damage d) {
    const std::string good = readPack(name);
    switch (d) {
        case Damage::Empty:
            return {};
        case Damage::Truncated:
            return good.substr(0, good.size() / 2);
        case Damage::Random: {
            std::mt19937_64 random(stableHash(name));
            std::string bytes(good.size(), '\0');
            for (char& c : bytes) c = static_cast<char>(random() & 0xff);
            return bytes;
        }
    }
    return {};
}

// What a run of a scene gave: its log lines, the files of the asset folder it opened and the
// images of those it decoded (a clean run on a watched copy only), the scene that ran at the
// end, or why it went wrong.
struct SceneRun {
    std::string error;
    std::vector<std::string> log;
    std::map<std::string, int> opened;
    std::map<std::string, bool> decoded;  // opened images: true when their pixels were made
    std::string running;
};

// Launches, opens the scene, runs two seconds of it and draws a frame (images decode only when
// drawn). The splash is the launch's own scene; for the others only what is read after the
// launch counts as theirs.
SceneRun runScene(const std::string& assets, const std::string& scene, bool watch) {
    SceneRun run;
    AssetFolder data(AssetFolder::Start::Empty, AssetFolder::Place::Memory);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    glimmora::DriverOptions options;
    options.assetRoot = assets;
    options.dataFolder = data.root();
    options.quietLog = true;
    options.launch = false;
    glimmora::Driver driver(options);
    eng::Engine& engine = driver.engine();
    engine.setAudio(std::make_unique<eng::SdlAudio>(engine.events(), assets, &engine.platform()));
    OpenWatch opens(assets);
    if (watch && !opens.ok()) {
        run.error = "no inotify";
        return run;
    }
    std::vector<std::string> commands = {"launch", "frames 1"};
    if (scene == "SplashActivity") opens.take();
    for (const std::string& command : commands) driver.execute(command);
    if (scene != "SplashActivity") opens.take();
    for (const std::string& command :
         {"scene " + scene, std::string("wait 2"), std::string("screenshot shot.png")}) {
        const json answer = driver.execute(command);
        if (answer.value("ok", false)) continue;
        run.error = command + ": " + answer.dump();
        return run;
    }
    if (watch) {
        run.opened = opens.take();
        for (const auto& [file, count] : run.opened)
            if (file.ends_with(".png"))
                run.decoded[file] = engine.textures().addImage(file)->backend != nullptr;
    }
    for (const eng::LogEvent& e : engine.events().logs) run.log.push_back(e.text);
    run.running = driver.state().value("running", "");
    return run;
}

// As text for the parent. A log line must be text whatever bytes the damaged file held (they
// are written escaped): one that is not UTF-8 is the run's error.
std::string toText(SceneRun r) {
    for (const std::string& line : r.log) {
        try {
            (void)json(line).dump();
        } catch (const json::exception&) {
            r.error = "a log line that is not UTF-8 text: " + eng::quotedForLog(line, 400);
            break;
        }
    }
    const json j = {{"error", r.error},
                    {"log", r.log},
                    {"opened", r.opened},
                    {"decoded", r.decoded},
                    {"running", r.running}};
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

SceneRun fromChild(const ChildRun& child) {
    SceneRun r;
    if (!child.finished) {
        // What the child said before it ended (an escaped exception's reason) goes along.
        r.error = "the run did not finish: " + child.how;
        if (!child.output.empty()) r.error += ": " + child.output;
        return r;
    }
    const json j = json::parse(child.output, nullptr, false);
    if (j.is_discarded()) {
        r.error = "unreadable answer from the run: " + child.output;
        return r;
    }
    r.error = j["error"];
    r.log = j["log"].get<std::vector<std::string>>();
    r.opened = j["opened"].get<std::map<std::string, int>>();
    r.decoded = j["decoded"].get<std::map<std::string, bool>>();
    r.running = j["running"];
    return r;
}

// A log line names the file when the name stands whole in it (not inside a longer name).
bool names(const std::string& line, const std::string& file) {
    const auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    for (size_t at = line.find(file); at != std::string::npos; at = line.find(file, at + 1)) {
        const bool before = at == 0 || !isNameChar(line[at - 1]);
        const size_t end = at + file.size();
        if (before && (end == line.size() || !isNameChar(line[end]))) return true;
    }
    return false;
}

bool sweepAll() {
    const char* all = std::getenv(kAllCases);
    return all && std::string(all) == "all";
}

class BadAssetSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(BadAssetSweep, EveryAssetTheSceneReadsFailsQuietly) {
    const std::string scene = GetParam();
    // The clean run, on a real copy of the pack (links would hide the opens from inotify).
    AssetFolder copy(AssetFolder::Start::Empty, AssetFolder::Place::Memory);
    for (const fs::directory_entry& e : fs::directory_iterator(packPath("")))
        if (e.is_regular_file()) fs::copy_file(e.path(), copy.path(e.path().filename()));
    const SceneRun clean =
        fromChild(runInChild([&] { return toText(runScene(copy.root(), scene, true)); }));
    ASSERT_EQ(clean.error, "");
    ASSERT_EQ(clean.running, scene);
    // Files the pack has (manifest.json and pack.json describe the pack; they are assets too).
    std::vector<std::string> used;
    for (const auto& [file, count] : clean.opened)
        if (fs::is_regular_file(packPath(file))) used.push_back(file);
    // The launch's scene reads some for sure: nothing there means the watch is broken.
    if (scene == "SplashActivity") {
        ASSERT_FALSE(used.empty()) << "no asset read seen";
    }
    if (used.empty()) GTEST_SKIP() << scene << " reads no asset";

    int tried = 0, sampledOut = 0;
    for (const std::string& file : used) {
        for (Damage damage : kDamages) {
            const std::string label = scene + " / " + file + " / " + nameOf(damage);
            if (!sweepAll() && stableHash(label) % kSampleOneIn != 0) {
                ++sampledOut;
                continue;
            }
            ++tried;
            SCOPED_TRACE(label);
            AssetFolder pack(AssetFolder::Start::PackOverlay, AssetFolder::Place::Memory);
            pack.write(file, damaged(file, damage));
            const SceneRun run =
                fromChild(runInChild([&] { return toText(runScene(pack.root(), scene, false)); }));
            ASSERT_EQ(run.error, "");
            EXPECT_EQ(run.running, scene) << "the scene did not stay";
            // Said once per read that failed: at least once, never more often than the clean
            // run opened it; and nothing else went wrong because of it.
            const std::vector<std::string> added = testcommon::newLines(clean.log, run.log);
            const long naming = std::count_if(added.begin(), added.end(),
                                              [&](const std::string& l) { return names(l, file); });
            // What a truncation may leave working: an image is decoded only when drawn, so one
            // whose header alone was read (it stays hidden, or an emitter parked off the screen
            // never drew it) keeps all that is read of it; and the first half of an MP3 stream
            // is a shorter sound that plays.
            const bool unseen =
                damage == Damage::Truncated &&
                ((file.ends_with(".png") && !clean.decoded.at(file)) || file.ends_with(".mp3"));
            if (!unseen) {
                EXPECT_GE(naming, 1) << "not a word about it";
            }
            EXPECT_LE(naming, clean.opened.at(file));
            for (const std::string& line : added)
                EXPECT_TRUE(names(line, file)) << "a line about something else: " << line;
        }
    }
    std::printf("%s: %zu assets read, %d cases tried, %d left to the full sweep\n", scene.c_str(),
                used.size(), tried, sampledOut);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BadAssetSweep, ::testing::ValuesIn(glimmora::sceneClasses()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace badassets
