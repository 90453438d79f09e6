// The monkey player let loose: from the launch (on a fresh install and with every level open)
// and from every scene of the game, with a seed of its own each. No run may see a fault (a
// scene stack that grows, coins changed other than by a reward or a skip, progress lost, a
// settings file that does not read back as the game left it); under the sanitizer build a
// memory fault or undefined behaviour ends the test. Each case plays kSeconds of game time, or
// GLIMMORA_SOAK_SECONDS, with its seed moved by GLIMMORA_SOAK_SEED_BASE (the long soak, see
// docs/robustness.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "launch/scene_registry.h"
#include "main/monkey/monkey.h"
#include "platform/store/settings_store.h"

namespace glimmora::testing {
namespace {

// Over the cases, more than half an hour of game time.
constexpr double kSeconds = 160;

double soakSeconds() {
    const char* given = std::getenv("GLIMMORA_SOAK_SECONDS");
    const double s = given ? std::atof(given) : 0;
    return s > 0 ? s : kSeconds;
}

// Added to every case's seed, so that a long soak can try other runs than the tests do.
uint64_t seedBase() {
    const char* given = std::getenv("GLIMMORA_SOAK_SEED_BASE");
    return given ? std::strtoull(given, nullptr, 10) : 0;
}

struct SoakCase {
    std::string name;
    uint64_t seed;
    std::string startScene;  // empty: from the launch
    bool allLevelsOpen;      // a player who has opened every level
};

std::vector<SoakCase> soakCases() {
    std::vector<SoakCase> cases = {{"FreshInstall", 1, "", false},
                                   {"AllLevelsOpen", 2, "", true},
                                   {"AllLevelsOpenAgain", 3, "", true}};
    uint64_t seed = 10;
    for (const std::string& scene : sceneClasses())
        cases.push_back({"From" + scene, seed++, scene, true});
    return cases;
}

void PrintTo(const SoakCase& c, std::ostream* out) {
    *out << c.name << " (seed " << c.seed << ")";
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, TheMonkeyPlaysWithoutAFault) {
    const SoakCase& c = GetParam();
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    options.seed = c.seed + seedBase();
    MonkeyOptions monkey;
    monkey.seconds = soakSeconds();
    monkey.startScene = c.startScene;
    monkey.allLevelsOpen = c.allLevelsOpen;
    const MonkeyReport report = runMonkey(options, monkey);
    const nlohmann::json summary = report.toJson();
    EXPECT_TRUE(report.ok()) << summary.dump(1);
    EXPECT_GE(report.time, monkey.seconds);
    if (!c.startScene.empty()) {
        EXPECT_GT(report.scenes.count(c.startScene), 0u) << "it never played " << c.startScene;
    }
    std::printf("seed %llu: %.0f s of game time, coins %s, scenes %s, halls %s, results %s\n",
                static_cast<unsigned long long>(options.seed), report.time,
                summary["coinChanges"].dump().c_str(), summary["scenes"].dump().c_str(),
                summary["halls"].dump().c_str(), summary["resultPopups"].dump().c_str());
}

INSTANTIATE_TEST_SUITE_P(Monkey, Soak, ::testing::ValuesIn(soakCases()),
                         [](const auto& info) { return info.param.name; });

// On a fresh install random play never wins level 1; with every level open and coins to spend
// the monkey opens the halls of later levels and sees a level to its end, the result popup.
TEST(Monkey, WithEveryLevelOpenItPlaysLaterLevelsToTheirResult) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    options.seed = 5 + seedBase();
    MonkeyOptions monkey;
    monkey.seconds = 900;
    monkey.allLevelsOpen = true;
    const MonkeyReport report = runMonkey(options, monkey);
    const nlohmann::json summary = report.toJson();
    EXPECT_TRUE(report.ok()) << summary.dump(1);
    ASSERT_FALSE(report.halls.empty()) << summary.dump(1);
    EXPECT_GT(report.halls.rbegin()->first, 1) << summary["halls"].dump();
    EXPECT_FALSE(report.resultPopups.empty()) << summary.dump(1);
    EXPECT_EQ(report.store["EnableLevel"], 20) << report.store.dump();
}

// Started with every level open, the monkey reaches every room (the spa in both treatments, the
// mixer, the pimple room), the pause popup and the result popup, won and lost. Runs start in
// turn in the hall of the first level (quick to win or lose) and of a later one (all four
// tools), each with a seed of its own, until everything was reached: about seven runs on
// average over other seeds (GLIMMORA_SOAK_SEED_BASE), five today; the rest of the table is
// the margin that keeps the test passing when the runs change with the game.
TEST(Monkey, WithEveryLevelOpenItReachesEveryRoomAndPopup) {
    constexpr int kStartLevels[] = {1,  12, 1,  16, 1,  10, 1,  14, 1,  18, 1,  11, 1,  15, 1,
                                    19, 1,  13, 1,  17, 1,  20, 1,  12, 1,  16, 1,  10, 1,  14};
    const std::vector<std::string> kToReach = {
        "SpaView 1", "SpaView 2", "MixerView", "PimpleView", "pause popup", "won", "lost"};
    std::set<std::string> reached;
    std::map<int, int> halls;
    int runs = 0;
    for (int startLevel : kStartLevels) {
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.seed = 100 + static_cast<uint64_t>(runs++) + seedBase();
        MonkeyOptions monkey;
        monkey.seconds = soakSeconds();
        monkey.allLevelsOpen = true;
        monkey.startLevel = startLevel;
        const MonkeyReport report = runMonkey(options, monkey);
        const nlohmann::json summary = report.toJson();
        EXPECT_TRUE(report.ok()) << summary.dump(1);
        for (const auto& [room, count] : report.rooms) reached.insert(room);
        if (report.pausePopups > 0) reached.insert("pause popup");
        for (const auto& [result, count] : report.resultPopups) reached.insert(result);
        for (const auto& [level, count] : report.halls) halls[level] += count;
        std::printf("seed %llu from level %d: rooms %s, %d pause popups, results %s, halls %s\n",
                    static_cast<unsigned long long>(options.seed), startLevel,
                    summary["rooms"].dump().c_str(), report.pausePopups,
                    summary["resultPopups"].dump().c_str(), summary["halls"].dump().c_str());
        if (std::all_of(kToReach.begin(), kToReach.end(),
                        [&](const std::string& what) { return reached.count(what) > 0; }))
            break;
    }
    std::printf("%d runs, halls of %zu levels\n", runs, halls.size());
    for (const std::string& what : kToReach)
        EXPECT_TRUE(reached.count(what)) << what << " was never reached in " << runs << " runs";
}

}  // namespace
}  // namespace glimmora::testing
