// A first play from a fresh install, through driver commands only, as a player taps it: the
// splash, the main screen, the level map, level 1 with its customer served by the spa facial,
// the reward, the result popup, and next back to the map with the stars and level 2 open.
#include "hall/hall_play.h"
#include "rooms/spa_player.h"

namespace glimmora::testing {
namespace {

class FirstPlay : public HallPlay {
  protected:
    json nodes(const std::string& filters) { return run("nodes " + filters)["nodes"]; }
    // Taps the middle of the one node that shows this image.
    void tapImage(const std::string& texture) {
        const json found = nodes("texture=" + texture);
        ASSERT_EQ(found.size(), 1u) << texture;
        const Point c = center(found[0]);
        run("tap " + std::to_string(c.x) + " " + std::to_string(c.y));
    }
    // True once the scene stands alone on the stack, its fade over.
    bool settledIn(const std::string& scene) {
        const json s = state();
        return s["transition"] == false && s["stack"] == json::array({scene});
    }
    // The level buttons' opacities and how many stars each shows, in level order.
    std::vector<int> levelOpacities() {
        std::vector<int> out;
        for (const json& b : nodes("texture=Level_pop_up.png")) out.push_back(b["opacity"]);
        return out;
    }
    std::vector<int> starsOnLevels() {
        std::vector<int> out;
        for (const json& b : nodes("texture=Level_pop_up.png")) {
            int shown = 0;
            const json button = node(b["id"]);  // with its children, the stars
            for (const json& star : button["children"])
                if (star["texture"].get<std::string>().rfind("star_", 0) == 0 &&
                    star["shown"] == true)
                    ++shown;
            out.push_back(shown);
        }
        return out;
    }
    static std::vector<int> opacities(int bright) {
        std::vector<int> v(20, 150);
        for (int i = 0; i < bright; ++i) v[static_cast<size_t>(i)] = 255;
        return v;
    }
};

TEST_F(FirstPlay, FromTheSplashToAWonFirstLevelAndBackToTheMap) {
    driver_ = std::make_unique<Driver>(optionsIn(folder_));  // a fresh install, launched
    frames(1);
    ASSERT_EQ(state()["running"], "SplashActivity");
    EXPECT_FALSE(state()["store"].contains("StarCount1"));

    run("wait 1");
    tapImage("play_portrait.png");
    frames(1);
    ASSERT_EQ(state()["running"], "Main_screen");
    run("wait 2");  // the play button has grown in
    tapImage("Main_screen_play.png");
    ASSERT_TRUE(waitFor([&] { return settledIn("LevelScreen"); }, 2));
    EXPECT_EQ(levelOpacities(), opacities(1));
    EXPECT_EQ(starsOnLevels(), std::vector<int>(20, 0));

    run("wait 0.1");
    const json levels = nodes("texture=Level_pop_up.png");
    ASSERT_EQ(levels.size(), 20u);
    const Point one = center(levels[0]);
    run("tap " + std::to_string(one.x) + " " + std::to_string(one.y));
    ASSERT_TRUE(waitFor([&] { return settledIn("Hall"); }, 2.5));
    hallStart_ = now();
    EXPECT_EQ(hall()["hallLevel"], 1);

    // Her one treatment is the spa facial: tool 1 opens the spa room in its first mode.
    waitForArrival(0);
    dragToStation(0, 1);
    frames(20);
    ASSERT_EQ(hall()["seatedFlag"][0], true);
    ASSERT_EQ(count("treatmentsLeft", 0), 1);
    giveTool(1, 0);
    frames(1);
    ASSERT_EQ(state()["stack"], json::parse(R"(["Hall", "SpaView"])"));
    EXPECT_EQ(state()["globals"]["WhichSpaLevel"], 1);
    SpaPlayerOn spa(driver());
    ASSERT_EQ(spa.spa()["panelMode"], 0);
    spa.playFacial();
    spa.tapDone();
    ASSERT_EQ(state()["stack"], json::parse(R"(["Hall"])"));

    run("wait 10.05");  // her countdown, then her reward shows
    ASSERT_EQ(child(figure(0), 25)["visible"], true);
    tapReward(0);
    ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 10));
    run("wait 0.8");  // the popup has grown

    EXPECT_EQ(nodes("class=Label text=Success shown=true").size(), 1u);
    EXPECT_TRUE(nodes("class=Label text=Failed").empty());
    // Stars 1 and 3 share one image, star 2 has its own.
    EXPECT_EQ(nodes("texture=Level_popup_star_2.png shown=true").size(), 2u);
    EXPECT_EQ(nodes("texture=Level_popup_star_1.png shown=true").size(), 1u);
    const json store = state()["store"];
    EXPECT_EQ(store["StarCount1"], 3);
    EXPECT_EQ(store["EnableLevel"], 2);
    EXPECT_EQ(store["CoinCollect"], 30);

    tapImage("Leve_Popup_arrow.png");
    ASSERT_TRUE(waitFor([&] { return settledIn("LevelScreen"); }, 2.5));
    EXPECT_EQ(levelOpacities(), opacities(2));
    std::vector<int> stars(20, 0);
    stars[0] = 3;
    EXPECT_EQ(starsOnLevels(), stars);
}

}  // namespace
}  // namespace glimmora::testing
