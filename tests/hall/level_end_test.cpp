// The end of a level: when the end test fires, success and stars by the progress bar, what a
// success saves, the result popup and its two buttons.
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
            EXPECT_EQ(n["pos"], json::array({t.x, t.y})) << t.text;
            EXPECT_EQ(n["font"], "GROBOLD");
            EXPECT_EQ(n["fontSize"], t.size) << t.text;
            EXPECT_EQ(n["color"], json::parse("[255, 255, 255]"));
            EXPECT_EQ(n["anchor"][0], t.anchorX) << t.text;
        }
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
// another customer still walks out; a step whose 0.5 s delay has not run is not counted.
TEST_F(LevelEnd, TheEndTestCanFireWhileAnotherCustomerStillWalksOut) {
    struct Case {
        double lead;  // the second reward is tapped this long before the first exit ends
        bool success;
        double progress;
    };
    for (const Case c : {Case{0.3, false, 50}, Case{1.0, true, 100}}) {
        SCOPED_TRACE(c.lead);
        open(2, 4);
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
        const double exitEnds = now() - kFrame + from.x * 0.004 + (712 - from.y) * 0.008 + 1;
        waitFor([&] { return now() >= exitEnds - c.lead - 2 * kFrame; }, 10);
        tapReward(0);
        ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 3));
        EXPECT_EQ(hall()["levelProgress"], c.progress);
        EXPECT_EQ(hall()["customersLeft"], 1);  // the second one is still on her way
        EXPECT_EQ(figure(0)["visible"], true);
        EXPECT_EQ(hall()["levelWon"], c.success);
        const json layersBefore = hall()["resultLayer"];
        ASSERT_TRUE(waitFor([&] { return hall()["customersLeft"] == 0; }, 10));
        EXPECT_EQ(hall()["resultLayer"], layersBefore);  // her own end test changes nothing
        EXPECT_EQ(hall()["levelWon"], c.success);
        EXPECT_EQ(run("nodes texture=Level_complete_pop_up.png")["nodes"].size(), 1u);
        EXPECT_EQ(hall()["levelProgress"], 100) << "the late step still moves the bar";
    }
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

}  // namespace
}  // namespace glimmora::testing
