// The end of a level: when the end test fires, success and stars by the progress bar, what a
// success saves, the result popup and its two buttons.
#include <algorithm>

#include "hall/hall_play.h"
#include "platform/core/progress_timer.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class LevelEnd : public HallPlay {
  protected:
    // Level 1 whose only customer is left to wait: her exit ends the level with whatever the
    // progress bar shows then, which the test sets (no play reaches 51 or 71 % exactly).
    void endLevelOneAt(float percent) {
        waitForArrival(0);
        ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 16));
        progressBar()->setPercentage(percent);
        ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 8));
    }
    eng::ProgressTimer* progressBar() {
        eng::ProgressTimer* found = nullptr;
        std::function<void(eng::Node&)> visit = [&](eng::Node& n) {
            auto* p = dynamic_cast<eng::ProgressTimer*>(&n);
            if (p && p->getSprite() && p->getSprite()->textureName() == "Timer_Loading.png")
                found = p;
            for (const eng::NodePtr& c : n.getChildren()) visit(*c);
        };
        visit(*driver_->engine().director().getRunningScene());
        return found;
    }
    json popup() const { return node(hall()["resultLayer"][0]); }
    // The popup's nodes, by what they show.
    json popupNode(const std::string& key, const std::string& value) const {
        const json layer = popup();
        for (const json& n : layer["children"])
            if (n.contains(key) && n[key] == value) return n;
        return json();
    }
    std::vector<bool> starsShown() const {
        std::vector<bool> shown;
        const json layer = popup();
        for (const json& n : layer["children"]) {
            const std::string t = n["texture"].is_string() ? n["texture"].get<std::string>() : "";
            if (t.rfind("Level_popup_star_", 0) == 0) shown.push_back(n["visible"]);
        }
        return shown;
    }
    // Serves level 1's customer and collects her reward; the level ends when she is out.
    void winLevelOne() {
        serveFully(0, 1);
        tapReward(0);
        ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 10));
    }
    // When an exit that began at time `start` from `from` ends: the walk to the turn, the walk
    // to the door, and the second at the door.
    static double exitEnd(double start, Point from) {
        return start + from.x * 0.004 + (712 - from.y) * 0.008 + 1;
    }
    void tapButton(const std::string& texture) {
        const Point p = center(popupNode("texture", texture));
        run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
};

struct ThresholdCase {
    float percent;
    bool success;
    int stars;
};

class StarThresholds : public LevelEnd, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(StarThresholds, StarsFollowTheProgressAtTheEnd) {
    const ThresholdCase c = GetParam();
    open(1, 8);
    run("store-set EnableLevel int 1");
    endLevelOneAt(c.percent);
    const json h = hall();
    EXPECT_EQ(h["levelWon"], c.success);
    EXPECT_EQ(h["starsWon"], c.stars);
    std::vector<bool> expected(3, false);
    for (int k = 0; k < c.stars; ++k) expected[static_cast<size_t>(k)] = true;
    EXPECT_EQ(starsShown(), expected);
    const json store = state()["store"];
    if (c.success) {
        EXPECT_EQ(store["StarCount1"], c.stars);
        EXPECT_EQ(store["EnableLevel"], 2);
        EXPECT_EQ(state()["globals"]["EnableLevel"], 2);
    } else {
        EXPECT_FALSE(store.contains("StarCount1") && store["StarCount1"] != 0);
        EXPECT_EQ(store["EnableLevel"], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Percents, StarThresholds,
                         ::testing::Values(ThresholdCase{50, false, 0}, ThresholdCase{51, true, 0},
                                           ThresholdCase{70, true, 0}, ThresholdCase{71, true, 1},
                                           ThresholdCase{80, true, 1}, ThresholdCase{81, true, 2},
                                           ThresholdCase{90, true, 2}, ThresholdCase{91, true, 3}),
                         [](const auto& info) {
                             return "At" + std::to_string(static_cast<int>(info.param.percent));
                         });

TEST_F(LevelEnd, AWorseReplayLowersTheStoredStars) {
    open(1, 8);
    run("store-set StarCount1 int 3");
    run("store-set EnableLevel int 5");
    endLevelOneAt(75);
    EXPECT_EQ(state()["store"]["StarCount1"], 1);
    EXPECT_EQ(state()["store"]["EnableLevel"], 5);  // an older level unlocks nothing
}

TEST_F(LevelEnd, AFailureSavesNothing) {
    open(1, 8);
    run("store-set StarCount1 int 2");
    run("store-set EnableLevel int 1");
    endLevelOneAt(0);
    EXPECT_EQ(hall()["levelWon"], false);
    json after = state()["store"];
    EXPECT_EQ(after["StarCount1"], 2);
    EXPECT_EQ(after["EnableLevel"], 1);
}

// Next goes to the following level's hall only while that one is below EnableLevel; else to
// the level screen. Winning the highest unlocked level unlocks the next one.
TEST_F(LevelEnd, NextLeadsOnOrBackToTheMap) {
    struct Case {
        const char* name;
        int unlocked;  // EnableLevel before the play
        bool win;
        int unlockedAfter;
        const char* leadsTo;
        int selectedAfter;
    };
    const Case cases[] = {
        {"WinTheHighest", 1, true, 2, "LevelScreen", 1},
        {"WinAnOlderOne", 4, true, 4, "Hall", 2},
        {"FailTheHighest", 1, false, 1, "LevelScreen", 1},
        {"FailAnOlderOne", 4, false, 4, "Hall", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(1, 8);
        run("store-set EnableLevel int " + std::to_string(c.unlocked));
        run("global EnableLevel " + std::to_string(c.unlocked));
        if (c.win)
            winLevelOne();
        else
            endLevelOneAt(0);
        EXPECT_EQ(state()["store"]["EnableLevel"], c.unlockedAfter);
        run("wait 0.8");  // the popup has grown
        const double t = now();
        tapButton("Leve_Popup_arrow.png");
        EXPECT_EQ(effectsSince(t), std::vector<std::string>{"Tap Button.mp3"});
        run("wait 0.35");
        EXPECT_EQ(state()["running"], "Hall");
        run("wait 0.1");
        const json s = state();
        EXPECT_EQ(s["transition"], true);
        EXPECT_EQ(s["running"], c.leadsTo);
        EXPECT_EQ(s["tree"]["duration"], 1.5);
        EXPECT_EQ(s["globals"]["SelectedLevel"], c.selectedAfter);
        run("wait 1.6");
        EXPECT_EQ(state()["stack"], json::array({c.leadsTo}));
        if (std::string(c.leadsTo) == "Hall") {
            EXPECT_EQ(hall()["hallLevel"], c.selectedAfter);
        }
    }
}

TEST_F(LevelEnd, ReplayPlaysTheSameLevelAgain) {
    open(1, 8);
    winLevelOne();
    run("wait 0.8");
    const json replay = popupNode("texture", "Level_popup_replay.png");
    tapButton("Level_popup_replay.png");
    frames(5);  // 0.1 s since the press began
    EXPECT_NEAR(node(replay["id"])["scale"][0].get<double>(), 0.95, 1e-3);
    run("wait 0.1");
    EXPECT_NEAR(node(replay["id"])["scale"][0].get<double>(), 1, 1e-3);
    run("wait 0.25");
    EXPECT_EQ(state()["running"], "Hall");
    EXPECT_EQ(state()["transition"], true);
    run("wait 1.6");
    EXPECT_EQ(state()["globals"]["SelectedLevel"], 1);
    EXPECT_EQ(hall()["levelOver"], false);
    EXPECT_EQ(hall()["customersToCome"], 1);
}

TEST_F(LevelEnd, ThePopupShowsTheResultInThePlayersLanguage) {
    struct Case {
        const char* lang;
        bool win;
        const char* level;
        const char* title;
        int titleSize;
        const char* earned;
        const char* current;
    };
    const Case cases[] = {
        {"en", true, "Level", "Success", 60, "You have earned :", "Current coins :"},
        {"en", false, "Level", "Failed", 70, "You have earned :", "Current coins :"},
        {"fr", true, "Niveau", "Réussi", 60, "Tu as gagné :", "Pièces actuelles :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.win ? " win" : " fail"));
        driver_.reset();
        DriverOptions options = optionsIn(folder_);
        options.seed = 8;
        options.deviceLanguage = c.lang;
        driver_ = std::make_unique<Driver>(options);
        run("store-set CoinCollect int 70");
        run("global CountCoincollect 70");
        reopen(1);
        if (c.win)
            winLevelOne();
        else
            endLevelOneAt(0);
        EXPECT_EQ(popup()["scale"], json::parse("[0, 0]"));
        run("wait 0.3");
        EXPECT_NEAR(popup()["scale"][0].get<double>(), 0, 1e-3);  // it starts to grow now
        run("wait 0.55");
        EXPECT_EQ(popup()["scale"], json::parse("[1, 1]"));
        EXPECT_EQ(popup()["z"], 1000);
        struct Text {
            std::string text;
            double x, y;
            int size;
            double anchorX;
        };
        const std::string coins = c.win ? "30" : "0";
        const std::string total = c.win ? "100" : "70";
        const Text texts[] = {
            {c.level, 357, 778, 50, 0.5},
            {"1", 451, 778, 50, 0.5},
            {c.title, 385, 555, c.titleSize, 0.5},
            {c.earned, 385, 474, 30, 0.5},
            {coins, 405, 425, 30, 0},
            {c.current, 387, 372, 30, 0.5},
            {total, 405, 325, 30, 0},
        };
        for (const Text& t : texts) {
            const json n = popupNode("text", t.text);
            ASSERT_FALSE(n.is_null()) << t.text;
            // The level row is laid out by its widths (below); the rest stands where it is put.
            if (&t - texts >= 2) {
                EXPECT_EQ(n["pos"], json::array({t.x, t.y})) << t.text;
            } else {
                EXPECT_EQ(n["pos"][1], t.y) << t.text;
            }
            EXPECT_EQ(n["font"], "GROBOLD");
            EXPECT_EQ(n["fontSize"], t.size) << t.text;
            EXPECT_EQ(n["color"], json::parse("[255, 255, 255]"));
            EXPECT_EQ(n["anchor"][0], t.anchorX) << t.text;
        }
        // "Level" and its number stand side by side about the middle of their places, apart.
        const json word = popupNode("text", c.level), number = popupNode("text", "1");
        const double wordRight = word["bbox"][0].get<double>() + word["bbox"][2].get<double>();
        EXPECT_GE(number["bbox"][0].get<double>() - wordRight, 14) << "they run together";
        EXPECT_NEAR((word["bbox"][0].get<double>() + number["bbox"][0].get<double>() +
                     number["bbox"][2].get<double>()) /
                        2,
                    404, 1);
        struct Picture {
            const char* texture;
            double x, y;
        };
        for (const Picture& p :
             {Picture{"PopUp_Bg.png", 384, 512}, Picture{"Level_complete_pop_up.png", 376, 493},
              Picture{"Level_popup_replay.png", 283, 223},
              Picture{"Leve_Popup_arrow.png", 486, 219},
              Picture{"Level_popup_star_1.png", 377, 671},
              Picture{"mini_ui_info_coin.png", 331, 429}}) {
            const json n = popupNode("texture", p.texture);
            ASSERT_FALSE(n.is_null()) << p.texture;
            EXPECT_EQ(n["pos"], json::array({p.x, p.y})) << p.texture;
        }
    }
}

TEST_F(LevelEnd, ButtonsStayDeadUntilThePopupHasGrown) {
    open(1, 8);
    winLevelOne();
    const Point replay{283, 223};
    run("tap " + std::to_string(replay.x) + " " + std::to_string(replay.y));
    run("wait 1");
    EXPECT_EQ(state()["transition"], false);
    EXPECT_EQ(state()["running"], "Hall");
    EXPECT_EQ(hall()["levelOver"], true);
}

TEST_F(LevelEnd, OnlyTheFirstButtonPressedCounts) {
    open(1, 8);
    run("store-set EnableLevel int 1");
    winLevelOne();
    run("wait 0.8");
    tapButton("Level_popup_replay.png");
    tapButton("Leve_Popup_arrow.png");
    run("wait 2.1");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));  // the replay, not the map
}

TEST_F(LevelEnd, AfterTheEndOnlyThePopupButtonsAnswer) {
    open(1, 8);
    winLevelOne();
    run("wait 0.8");
    const double t = now();
    run("tap 56 942");  // the pause button, under the popup's dimmer
    run("wait 1");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    EXPECT_TRUE(effectsSince(t).empty());
}

// The end test fires once every exit has started and none is left to come, possibly while
// another customer still walks out; a reward collected just before that still counts, whether
// its step is waiting for its delay, the bar is running or it has run.
TEST_F(LevelEnd, TheLastRewardCountsThoughTheEndComesBeforeItsStepMovesTheBar) {
    struct Case {
        const char* name;
        double lead;             // the second reward is tapped this long before the first exit ends
        double barLow, barHigh;  // the bar when the level ends
    };
    const Case cases[] = {
        {"StepWaiting", 0.3, 50, 50},
        {"BarRunning", 0.55, 51, 99},
        {"BarDone", 1.0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(2, 4);
        run("store-set EnableLevel int 2");
        waitForArrival(1);
        waitUntil(9);
        dragToStation(1, 1);
        run("wait 0.5");
        giveTool(1, 1);
        frames(1);
        pressDone();
        waitForArrival(0);
        run("wait 0.3");
        dragToStation(0, 2);
        run("wait 0.5");
        giveTool(1, 0);
        frames(1);
        pressDone();
        run("wait 10.05");
        const Point from = pos(figure(1));
        tapReward(1);
        const double exitEnds = exitEnd(now() - kFrame, from);
        waitFor([&] { return now() >= exitEnds - c.lead - 2 * kFrame; }, 10);
        tapReward(0);
        ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 3));
        const json h = hall();
        EXPECT_GE(h["levelProgress"].get<double>(), c.barLow);
        EXPECT_LE(h["levelProgress"].get<double>(), c.barHigh);
        EXPECT_EQ(h["earnedProgress"], 100);
        EXPECT_EQ(h["customersLeft"], 1);  // the second one is still on her way
        EXPECT_EQ(figure(0)["visible"], true);
        EXPECT_EQ(h["levelWon"], true);
        EXPECT_EQ(h["starsWon"], 3);
        EXPECT_EQ(starsShown(), std::vector<bool>(3, true));
        const json store = state()["store"];
        EXPECT_EQ(store["StarCount2"], 3);
        EXPECT_EQ(store["EnableLevel"], 3);
        const json layersBefore = h["resultLayer"];
        ASSERT_TRUE(waitFor([&] { return hall()["customersLeft"] == 0; }, 10));
        EXPECT_EQ(hall()["resultLayer"], layersBefore);  // her own end test changes nothing
        EXPECT_EQ(run("nodes texture=Level_complete_pop_up.png")["nodes"].size(), 1u);
        EXPECT_EQ(hall()["levelProgress"], 100) << "the late step still moves the bar";
    }
}

// Level 4's three customers: two served, the third leaves when her patience runs out. The
// second reward, tapped just before that exit ends, makes the level a success (66 %, 0 stars)
// although its step has not reached the bar yet.
TEST_F(LevelEnd, AStepStillWaitingWhenAPatienceExitEndsTheLevelCounts) {
    open(4, 2);
    run("store-set EnableLevel int 4");
    run("store-set StarCount4 int 2");
    ASSERT_EQ(hall()["treatmentsLeft"], json::parse("[1, 1, 1]"));
    waitForArrival(2);
    dragToStation(2, 1);
    run("wait 0.5");
    giveTool(1, 2);
    frames(1);
    pressDone();
    waitForArrival(1);
    run("wait 0.3");
    dragToStation(1, 2);
    run("wait 0.5");
    giveTool(1, 1);
    frames(1);
    pressDone();
    auto rewardShows = [&](int i) { return child(figure(i), 25)["visible"] == true; };
    ASSERT_TRUE(waitFor([&] { return rewardShows(2); }, 12));
    tapReward(2);
    ASSERT_TRUE(waitFor([&] { return rewardShows(1); }, 12));
    // The third one walks out once her patience is gone; her exit starts from her waiting spot.
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 1; }, 30));
    ASSERT_EQ(hall()["customersToCome"], 0);
    ASSERT_EQ(hall()["patience"][0], 0);
    const json spot = hall()["waitSpot"][0];
    const double exitEnds = exitEnd(now(), {spot[0].get<double>(), spot[1].get<double>()});
    waitFor([&] { return now() >= exitEnds - 0.3 - 2 * kFrame; }, 10);
    ASSERT_EQ(hall()["levelOver"], false);
    tapReward(1);
    ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 3));
    const json h = hall();
    EXPECT_EQ(h["levelProgress"], 33);  // the second step is still waiting
    EXPECT_EQ(h["earnedProgress"], 66);
    EXPECT_EQ(h["customersLeft"], 1);
    EXPECT_EQ(h["levelWon"], true);
    EXPECT_EQ(h["starsWon"], 0);
    const json store = state()["store"];
    EXPECT_EQ(store["StarCount4"], 0);
    EXPECT_EQ(store["EnableLevel"], 5);
    run("wait 1");
    EXPECT_EQ(hall()["levelProgress"], 66);
}

// From the level map into level 1, a win, and next back to the map, which shows the stars and
// the level it unlocked.
TEST_F(LevelEnd, FromTheMapToAWinAndBackToTheMap) {
    driver_.reset();
    DriverOptions options = optionsIn(folder_);
    options.seed = 8;
    driver_ = std::make_unique<Driver>(options);
    run("scene LevelScreen");
    run("wait 0.5");
    const json tile = run("nodes texture=Level_pop_up.png")["nodes"][0];
    const Point p = center(tile);
    run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    auto settledIn = [&](const char* scene) {
        const json s = state();
        return s["transition"] == false && s["stack"] == json::array({scene});
    };
    ASSERT_TRUE(waitFor([&] { return settledIn("Hall"); }, 3));
    hallStart_ = now();
    EXPECT_EQ(hall()["hallLevel"], 1);
    winLevelOne();
    EXPECT_EQ(hall()["starsWon"], 3);
    const json store = state()["store"];
    EXPECT_EQ(store["StarCount1"], 3);
    EXPECT_EQ(store["EnableLevel"], 2);
    EXPECT_EQ(store["CoinCollect"], 30);
    run("wait 0.8");
    tapButton("Leve_Popup_arrow.png");
    ASSERT_TRUE(waitFor([&] { return settledIn("LevelScreen"); }, 3));
    const json map = state()["layers"]["LevelScreen"];
    EXPECT_EQ(map["unlocked"], 2);
    EXPECT_EQ(map["stars"][0], 3);
    EXPECT_EQ(map["stars"][1], 0);
}

// A customer whose patience runs out says a soft "oh" as she turns to go, and the lost level
// ends on a gentle phrase; a won level has neither. The door rings as it slides for her.
TEST_F(LevelEnd, AnUnservedExitAndALostLevelAreHeard) {
    open(1, 8);
    const double start = now();
    waitForArrival(0);
    auto count = [&](const char* file) {
        const std::vector<std::string> heard = effectsSince(start);
        return std::count(heard.begin(), heard.end(), file);
    };
    EXPECT_EQ(count("door.mp3"), 1) << "her entry";
    EXPECT_EQ(count("customer leaves.mp3"), 0);
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 16));
    EXPECT_EQ(count("customer leaves.mp3"), 1) << "when her patience ran out";
    EXPECT_EQ(count("level failed.mp3"), 0) << "not before the level is over";
    ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 8));
    EXPECT_EQ(hall()["levelWon"], false);
    EXPECT_EQ(count("door.mp3"), 2) << "her entry and her exit";
    EXPECT_EQ(count("level failed.mp3"), 1);
}

TEST_F(LevelEnd, AServedCustomerAndAWonLevelMakeNoSadSound) {
    open(1, 8);
    const double start = now();
    winLevelOne();
    EXPECT_EQ(hall()["levelWon"], true);
    const std::vector<std::string> heard = effectsSince(start);
    EXPECT_FALSE(std::count(heard.begin(), heard.end(), "customer leaves.mp3"));
    EXPECT_FALSE(std::count(heard.begin(), heard.end(), "level failed.mp3"));
}

}  // namespace
}  // namespace glimmora::testing
