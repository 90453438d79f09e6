// The level map: which levels are open and which stars show for what the store holds (also
// values the map cannot show), the tap on a level, the back button and key, and the
// language button.
#include <climits>

#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

class LevelMap : public MenuTest {
  protected:
    // A new process whose store holds these ints, opened straight on the level map.
    void openWith(const std::vector<std::pair<std::string, int>>& keys) {
        start(false);
        for (const auto& [key, value] : keys)
            run("store-set " + key + " int " + std::to_string(value));
        run("launch");
        run("scene LevelScreen");
        ASSERT_EQ(running(), "LevelScreen");
    }
    // The level buttons in level order (the grid reads left to right, top to bottom).
    json levels() {
        json list = nodes("texture=Level_pop_up.png");
        EXPECT_EQ(list.size(), 20u);
        return list;
    }
    json boxes() { return nodes("texture=Level_number_Box.png"); }
    // The stars shown on each level, in level order.
    std::vector<int> starsShown() {
        std::vector<int> shown(20, 0);
        const json buttons = levels();
        for (int n = 1; n <= 3; ++n) {
            for (const json& star :
                 nodes("texture=star_" + std::to_string(n) + ".png shown=true")) {
                for (size_t i = 0; i < buttons.size(); ++i) {
                    const json& b = buttons[i]["bbox"];
                    const float x = star["world"][0], y = star["world"][1];
                    if (x >= b[0] && x <= b[0].get<float>() + b[2].get<float>() && y >= b[1] &&
                        y <= b[1].get<float>() + b[3].get<float>())
                        ++shown[i];
                }
            }
        }
        return shown;
    }
    std::vector<int> brightLevels() {
        std::vector<int> bright;
        const json buttons = levels();
        const json numbers = boxes();
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]["opacity"], numbers[i]["opacity"]) << "level " << i + 1;
            if (buttons[i]["opacity"] == 255)
                bright.push_back(static_cast<int>(i) + 1);
            else
                EXPECT_EQ(buttons[i]["opacity"], 150) << "level " << i + 1;
        }
        return bright;
    }
    static std::vector<int> oneTo(int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) v.push_back(i);
        return v;
    }
    void tapLevel(int level) {
        wait(0.05);  // touch is on from the first frame after the start
        tap(levels()[level - 1]);
    }
};

TEST_F(LevelMap, FreshInstallOpensOnlyLevelOne) {
    toLevelScreen();
    EXPECT_EQ(brightLevels(), oneTo(1));
    EXPECT_EQ(starsShown(), std::vector<int>(20, 0));
    EXPECT_EQ(stored("EnableLevel"), 1);
    EXPECT_EQ(global("EnableLevel"), 0);  // the repair is for the key; the visit keeps what it read
    EXPECT_EQ(only("class=Label text=0")["layer"], "LevelScreen");  // the coin total
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(nodes("class=Label text=" + std::to_string(n)).size(), 1u) << n;
}

TEST_F(LevelMap, ShowsTheUnlockedLevelsAndTheirStarsOnly) {
    openWith({{"EnableLevel", 5},
              {"StarCount3", 2},
              {"StarCount1", 3},
              {"StarCount7", 3},   // locked: not shown
              {"StarCount20", 3},  // locked: not shown
              {"CoinCollect", 120}});
    EXPECT_EQ(brightLevels(), oneTo(5));
    std::vector<int> expected(20, 0);
    expected[0] = 3;
    expected[2] = 2;
    EXPECT_EQ(starsShown(), expected);
    EXPECT_EQ(fields("LevelScreen")["stars"], json(expected));
    // Level 3's two stars are the first two.
    const json level3 = nodes("texture=star_3.png shown=true");
    EXPECT_EQ(level3.size(), 1u);  // only level 1 has a third star
    EXPECT_EQ(only("class=Label text=120")["shown"], true);
    EXPECT_EQ(global("CountCoincollect"), 120);
}

TEST_F(LevelMap, StarKeysOutsideZeroToThreeShowNoneOrThree) {
    openWith({{"EnableLevel", 4},
              {"StarCount1", -2},
              {"StarCount2", 7},
              {"StarCount3", INT_MAX},
              {"StarCount4", INT_MIN}});
    EXPECT_EQ(starsShown(),
              (std::vector<int>{0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// After the last level is won the key reads 21; a damaged store may hold anything. The map
// shows what it can: at least level 1, at most its 20 levels, with their stars.
struct RangeCase {
    const char* name;
    int stored;
    int bright;
    int keyAfter;
};

class EnableLevelRange : public LevelMap, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(EnableLevelRange, MapShowsOnlyWhatItHas) {
    const RangeCase c = GetParam();
    std::vector<std::pair<std::string, int>> keys{{"EnableLevel", c.stored}};
    for (int level = 1; level <= 25; ++level)
        keys.emplace_back("StarCount" + std::to_string(level), 2);
    openWith(keys);
    EXPECT_EQ(brightLevels(), oneTo(c.bright));
    std::vector<int> stars(20, 0);
    // Stars show on the levels the store opens: none when it opens none (level 1 is open
    // all the same).
    for (int i = 0; i < c.bright && c.stored >= 1; ++i) stars[i] = 2;
    EXPECT_EQ(starsShown(), stars);
    EXPECT_EQ(stored("EnableLevel"), c.keyAfter);
    EXPECT_EQ(fields("LevelScreen")["unlocked"], c.bright);

    // The last open level takes a tap; the one after it (if the map has one) does not.
    if (c.bright < 20) {
        tapLevel(c.bright + 1);
        wait(0.5);
        EXPECT_EQ(running(), "LevelScreen");
    }
    tapLevel(c.bright);
    EXPECT_EQ(global("SelectedLevel"), c.bright);
    wait(0.45);
    EXPECT_EQ(running(), "Hall");
}

INSTANTIATE_TEST_SUITE_P(
    Values, EnableLevelRange,
    ::testing::Values(RangeCase{"Lowest", INT_MIN, 1, 1}, RangeCase{"Negative", -5, 1, 1},
                      RangeCase{"Missing", 0, 1, 1}, RangeCase{"One", 1, 1, 1},
                      RangeCase{"Five", 5, 5, 5}, RangeCase{"Twenty", 20, 20, 20},
                      RangeCase{"AllWon", 21, 20, 21}, RangeCase{"Thousand", 1000, 20, 1000},
                      RangeCase{"Highest", INT_MAX, 20, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMap, TappingALockedLevelDoesNothing) {
    openWith({{"EnableLevel", 5}});
    const double t = now();
    tapLevel(6);
    tapLevel(20);
    wait(1);
    EXPECT_EQ(running(), "LevelScreen");
    EXPECT_EQ(global("SelectedLevel"), 1);
    EXPECT_TRUE(soundsSince(t, "effect").empty());
}

TEST_F(LevelMap, TappingAnOpenLevelStartsItsHallAfterAPause) {
    openWith({{"EnableLevel", 5}});
    wait(1.5);
    const double t = now();
    tapLevel(3);
    EXPECT_EQ(global("SelectedLevel"), 3);
    EXPECT_EQ(soundsSince(t, "effect", "Other button.mp3").size(), 1u);
    EXPECT_TRUE(contains(javaSince(t), "hideMore"));
    const json layer = fields("LevelScreen");
    EXPECT_EQ(layer["touchEnabled"], false);
    EXPECT_EQ(layer["keyBackEnabled"], false);
    // Neither another level nor the back key can change the choice meanwhile.
    tap(levels()[0]);
    back();
    EXPECT_EQ(global("SelectedLevel"), 3);
    wait(0.25);
    EXPECT_EQ(running(), "LevelScreen");
    wait(0.15);
    const json s = state();
    EXPECT_EQ(s["running"], "Hall");
    EXPECT_EQ(s["transition"], true);
    EXPECT_FLOAT_EQ(s["tree"]["duration"].get<float>(), 1.5f);
    wait(1.5);
    EXPECT_EQ(state()["stack"], json::array({"Hall"}));
}

TEST_F(LevelMap, StartTellsTheJavaSideAndShowsAnAdAfterASecond) {
    openWith({});
    const double t = 0;
    std::vector<std::string> java = javaSince(t);
    EXPECT_TRUE(contains(java, "mainScreenFalse"));
    EXPECT_TRUE(contains(java, "sendScreen"));
    EXPECT_FALSE(contains(java, "showInterstitialAd"));
    wait(1.05);
    java = javaSince(t);
    EXPECT_TRUE(contains(java, "showInterstitialAd"));
    EXPECT_TRUE(contains(java, "showMore"));
    const json sent = log(t)["java"];
    bool named = false;
    for (const json& c : sent) named |= c["arg"] == "Glimmora_LevelScreen";
    EXPECT_TRUE(named);
}

TEST_F(LevelMap, IsSqueezedWhileTheBackgroundStillFillsTheScreen) {
    openWith({});
    const json layer = only("class=LevelScreen");
    EXPECT_FLOAT_EQ(layer["scale"][1].get<float>(), 0.85f);
    const json background = only("texture=LevelScreenBackground.png");
    const json& box = background["bbox"];
    EXPECT_LE(box[1].get<float>(), 0.f);
    EXPECT_GE(box[1].get<float>() + box[3].get<float>(), 1024.f);
}

struct LeaveCase {
    const char* name;
    bool byKey;
    float fade;  // seconds
};

class LevelMapLeave : public LevelMap, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LevelMapLeave, BackReturnsToTheMainScreen) {
    const LeaveCase c = GetParam();
    openWith({});
    wait(1.5);
    const double t = now();
    if (c.byKey) {
        back();
    } else {
        tapImage("Setting_prev.png");
        EXPECT_EQ(soundsSince(t, "effect", "Other button.mp3").size(), 1u);
    }
    frames(1);
    const json s = state();
    EXPECT_EQ(s["running"], "Main_screen");
    EXPECT_FLOAT_EQ(s["tree"]["duration"].get<float>(), c.fade);
    EXPECT_TRUE(contains(javaSince(t), "hideMore"));
}

// The map plays on while it fades out: the back button shrinks to 0.9 in 0.2 s and grows
// back in 0.2 s; the back key stops the map's actions, so its button stays as it was.
TEST_P(LevelMapLeave, TheBackButtonPressPlaysOnInTheFade) {
    const LeaveCase c = GetParam();
    openWith({});
    wait(1.5);
    const float s = only("texture=Setting_prev.png")["scale"][0];
    const double t = now();
    if (c.byKey) {
        back();
    } else {
        tapImage("Setting_prev.png");
    }
    const json events = log(t);
    ASSERT_FALSE(events["java"].empty());
    const double pressed = events["java"][0]["t"];  // "hideMore", from the handler
    float smallest = s;
    double smallestAt = pressed;
    while (now() < pressed + 0.45) {
        frames(1);
        ASSERT_EQ(state()["transition"], true);
        const std::vector<json> button = leavingNodes("texture", "Setting_prev.png");
        ASSERT_EQ(button.size(), 1u);
        const float scale = button[0]["scale"][0];
        if (scale < smallest) {
            smallest = scale;
            smallestAt = now();
        }
    }
    const std::vector<json> button = leavingNodes("texture", "Setting_prev.png");
    ASSERT_EQ(button.size(), 1u);
    EXPECT_FLOAT_EQ(button[0]["scale"][0].get<float>(), s);
    if (c.byKey) {
        EXPECT_FLOAT_EQ(smallest, s);
        return;
    }
    EXPECT_NEAR(smallest, 0.9f * s, 1e-4);
    EXPECT_NEAR(smallestAt - pressed, 0.2, 2.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelMapLeave,
                         ::testing::Values(LeaveCase{"Button", false, 1.5f},
                                           LeaveCase{"Key", true, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMap, BackKeyWaitsForItsDelay) {
    openWith({});
    wait(1.3);
    back();
    frames(1);
    EXPECT_EQ(running(), "LevelScreen");
}

// The popup comes up only when the button's grow animation is over: a tap during it (after a
// quick close) opens nothing.
TEST_F(LevelMap, LanguageButtonWaitsForItsAnimation) {
    openWith({});
    wait(0.1);
    tapImage("Main_screen_mulity.png");
    const json popup = only("class=LanguageSelection");
    EXPECT_FLOAT_EQ(popup["scale"][1].get<float>(), 1.f);
    EXPECT_EQ(popup["z"], 10000000);
    EXPECT_EQ(global("MultiLanguage_level"), "LanguageSelection");
    tapImage("PopUp_Close.png");
    ASSERT_EQ(nodes("class=LanguageSelection").size(), 0u);
    tapImage("Main_screen_mulity.png");
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 0u);
    wait(1);
    tapImage("Main_screen_mulity.png");
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 1u);
}

}  // namespace
}  // namespace glimmora::testing
