// The monkey player's judgements: which stores are sound, which coin changes the game makes,
// and that a fault planted in a run (coins changed by hand, a bad star count, scenes pushed
// without end, a rewritten level) is seen and said.
#include "main/monkey/monkey_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "launch/scene_registry.h"
#include "main/monkey/monkey.h"
#include "platform/core/layer.h"
#include "platform/director/director.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

TEST(MonkeyChecks, StoresOfSoundProgressPassAndOthersAreNamed) {
    struct Case {
        StoreValues values;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"EnableLevel", 1}, {"StarCount1", 3}, {"StarCount25", 0}, {"CoinCollect", -40}}, {}},
        {{{"EnableLevel", 21}}, {}},
        {{{"EnableLevel", 0}}, {"\"EnableLevel\" holds 0"}},
        {{{"EnableLevel", 22}}, {"\"EnableLevel\" holds 22"}},
        {{{"StarCount3", 4}}, {"\"StarCount3\" holds 4 stars"}},
        {{{"StarCount12", -1}}, {"\"StarCount12\" holds -1 stars"}},
        {{{"StarCount2", 2.5f}}, {"\"StarCount2\" is not a whole number"}},
        {{{"CoinCollect", true}}, {"\"CoinCollect\" is not a whole number"}},
        // Keys that only look alike are not progress.
        {{{"StarCountX", 9}, {"isHint1", 7}, {"Scale_Ratio", 0.5f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.problems));
        EXPECT_EQ(storeProblems(c.values), c.problems);
    }
}

TEST(MonkeyChecks, CoinsChangeOnlyByRewardsOfThirtyAndSkipsOfTen) {
    struct Case {
        int32_t from, to;
        bool made;  // a change the game makes
    };
    const Case cases[] = {
        {0, 30, true},  {30, 120, true}, {100, 90, true}, {5, -5, true},
        {7, 7, true},   {0, 10, false},  {30, 10, false}, {60, 30, false},
        {0, 45, false}, {0, -30, false}, {90, 0, false},  {0, 2147483640, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(coinChangeProblem(c.from, c.to).empty(), c.made);
    }
}

TEST(MonkeyChecks, TheUnlockedLevelNeverGoesDown) {
    EXPECT_EQ(progressLossProblem({}, {{"EnableLevel", 1}}), "");
    EXPECT_EQ(progressLossProblem({{"EnableLevel", 3}}, {{"EnableLevel", 4}}), "");
    EXPECT_NE(progressLossProblem({{"EnableLevel", 3}}, {{"EnableLevel", 2}}), "");
    EXPECT_NE(progressLossProblem({{"EnableLevel", 3}}, {}), "");
}

// A fault planted a few seconds into a short run (once, or before every move from then on),
// and the words the report must say.
struct Planted {
    const char* what;
    void (*plant)(Driver&);
    bool again;
    const char* said;
};

// Each saved as the game saves: written, then flushed.
void setCoins(Driver& d) {
    eng::SettingsStore& store = d.engine().store();
    store.setIntegerForKey("CoinCollect", store.getIntegerForKey("CoinCollect") + 7);
    store.flush();
}
void setStars(Driver& d) {
    d.engine().store().setIntegerForKey("StarCount4", 9);
    d.engine().store().flush();
}
void lowerLevel(Driver& d) {
    d.engine().store().setIntegerForKey("EnableLevel", 0);
    d.engine().store().flush();
}
// Set in memory only, anew before every move: the file at the end is not what the game last
// held (unless the game saves during the last move).
void keepUnsaved(Driver& d) {
    eng::SettingsStore& store = d.engine().store();
    store.setIntegerForKey("Unsaved", store.getIntegerForKey("Unsaved") + 1);
}
TEST(Monkey, AFaultPlantedInTheRunIsSaid) {
    const Planted cases[] = {
        {"coins changed by hand", &setCoins, false, "neither a reward nor a skip"},
        {"a star count out of range", &setStars, false, "\"StarCount4\" holds 9 stars"},
        {"the unlocked level lowered", &lowerLevel, false, "\"EnableLevel\" went down"},
        {"a value never written", &keepUnsaved, true,
         "the settings file does not hold the last values"},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        {
            // A player who has opened a few levels.
            eng::SettingsStore store(folder.path() + "settings.json", nullptr);
            store.setIntegerForKey("EnableLevel", 3);
            ASSERT_TRUE(store.flushNow());
        }
        MonkeyOptions monkey;
        monkey.seconds = 8;
        bool planted = false;
        monkey.betweenMoves = [&](Driver& d, double time) {
            if ((planted && !c.again) || time < 3) return;
            c.plant(d);
            planted = true;
        };
        const MonkeyReport report = runMonkey(optionsIn(folder), monkey);
        ASSERT_TRUE(planted);
        EXPECT_FALSE(report.ok());
        bool said = false;
        for (const std::string& p : report.problems) said |= p.find(c.said) != std::string::npos;
        EXPECT_TRUE(said) << ::testing::PrintToString(report.problems);
    }
}

TEST(Monkey, ScenesPushedWithoutEndAreSaid) {
    TempFolder folder;
    MonkeyOptions monkey;
    monkey.seconds = 5;
    int pushed = 0;
    monkey.betweenMoves = [&](Driver& d, double time) {
        if (time < 2 || pushed >= 2) return;
        d.engine().director().pushScene(eng::Scene::create());
        ++pushed;
    };
    const MonkeyReport report = runMonkey(optionsIn(folder), monkey);
    ASSERT_EQ(pushed, 2);
    EXPECT_GE(report.deepestStack, 3u);
    bool said = false;
    for (const std::string& p : report.problems)
        said |= p.find("the scene stack grew to") != std::string::npos;
    EXPECT_TRUE(said) << ::testing::PrintToString(report.problems);
}

// A room pushed by hand, as the hall pushes one: reported with its treatment over a hall, not
// over another scene.
TEST(Monkey, RoomsOpenedOverAHallAreReportedByTreatment) {
    struct Case {
        const char* under;  // the scene the room is pushed over
        int startLevel;
        const char* startScene;
        std::map<std::string, int> rooms;
    };
    const Case cases[] = {{"Hall", 1, "", {{"SpaView 2", 1}}},
                          {"LevelScreen", 0, "LevelScreen", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.under);
        TempFolder folder;
        MonkeyOptions monkey;
        monkey.seconds = 6;
        monkey.allLevelsOpen = true;
        monkey.startLevel = c.startLevel;
        monkey.startScene = c.startScene;
        bool pushed = false;
        monkey.betweenMoves = [&](Driver& d, double time) {
            eng::Director& director = d.engine().director();
            if (pushed || time < 1 || director.getSceneStack().size() != 1 ||
                std::string(director.getCurrentScene()->layerClassName()) != c.under)
                return;
            ok(d, "global WhichSpaLevel 2");
            director.pushScene(sceneFactory("SpaView")());
            pushed = true;
        };
        const MonkeyReport report = runMonkey(optionsIn(folder), monkey);
        ASSERT_TRUE(pushed);
        EXPECT_EQ(report.rooms, c.rooms) << report.toJson().dump(1);
    }
}

TEST(Monkey, TheSameSeedPlaysTheSameRun) {
    const auto play = [](uint64_t seed) {
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.seed = seed;
        MonkeyOptions monkey;
        monkey.seconds = 40;
        return runMonkey(options, monkey).toJson();
    };
    const nlohmann::json first = play(5);
    EXPECT_EQ(first["ok"], true) << first.dump(1);
    EXPECT_EQ(play(5), first);
    EXPECT_NE(play(6)["moves"], first["moves"]);
}

}  // namespace
}  // namespace glimmora::testing
