// Pictures of the menus for people to look at, kept in the build's pictures/ folder: the main
// screen after its entry, the language popup with its eleven languages, and the level map of
// a player some levels in, with stars and coins.
#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

class MenuPictures : public MenuTest {
  protected:
    // True when the node is shown and its whole box lies on the screen.
    static bool onScreen(const json& n) {
        const json& b = n["bbox"];
        return n["shown"] == true && b[0].get<float>() >= 0 && b[1].get<float>() >= 0 &&
               b[0].get<float>() + b[2].get<float>() <= 768 &&
               b[1].get<float>() + b[3].get<float>() <= 1024;
    }
};

TEST_F(MenuPictures, TheMainScreen) {
    toMainScreen();
    for (const char* image : {"Main_screen_play.png", "Main_screen_mulity.png", "main_title13.png",
                              "Setting_setting.png"})
        EXPECT_TRUE(onScreen(only(std::string("texture=") + image))) << image;
    keepPicture(driver(), "main_screen.png");
}

TEST_F(MenuPictures, TheLanguagePopupWithItsElevenLanguages) {
    toMainScreen();
    tapImage("Main_screen_mulity.png");
    frames(1);
    for (int i = 0; i <= 10; ++i) {
        const std::string image = "Language_" + std::to_string(i) + ".png";
        EXPECT_TRUE(onScreen(only("texture=" + image))) << image;
    }
    keepPicture(driver(), "language_popup.png");
}

TEST_F(MenuPictures, TheLevelMapWithSomeStars) {
    start(false);
    const std::pair<const char*, int> keys[] = {
        {"EnableLevel", 7}, {"StarCount1", 3}, {"StarCount2", 2}, {"StarCount3", 3},
        {"StarCount4", 1},  {"StarCount5", 0}, {"StarCount6", 2}, {"CoinCollect", 420}};
    for (const auto& [key, value] : keys)
        run(std::string("store-set ") + key + " int " + std::to_string(value));
    run("launch");
    toLevelScreen();
    EXPECT_EQ(fields("LevelScreen")["stars"],
              json::parse("[3, 2, 3, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]"));
    EXPECT_EQ(nodes("class=Label text=420 shown=true").size(), 1u);
    keepPicture(driver(), "level_map.png");
}

}  // namespace
}  // namespace glimmora::testing
