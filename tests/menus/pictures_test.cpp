// Pictures of the menus for people to look at, kept in the build's pictures/ folder: the main
// screen after its entry, the language popup with its eleven languages, and the level map of
// a player some levels in, with stars and coins.
#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

class MenuPictures : public MenuTest, public ::testing::WithParamInterface<PictureLanguage> {
  protected:
    // The game launched again with the language picked.
    void SetUp() override {
        MenuTest::SetUp();
        pickLanguage(driver(), GetParam());
        start();
    }
    void keep(const std::string& name) { keepPicture(driver(), pictureName(name, GetParam())); }
    // True when the node is shown and its whole box lies on the screen.
    static bool onScreen(const json& n) {
        const json& b = n["bbox"];
        return n["shown"] == true && b[0].get<float>() >= 0 && b[1].get<float>() >= 0 &&
               b[0].get<float>() + b[2].get<float>() <= 768 &&
               b[1].get<float>() + b[3].get<float>() <= 1024;
    }
};

TEST_P(MenuPictures, TheMainScreen) {
    toMainScreen();
    const std::string title = "main_title" + std::to_string(GetParam().id) + ".png";
    for (const std::string& image :
         {std::string("Main_screen_play.png"), std::string("Main_screen_mulity.png"), title,
          std::string("Setting_setting.png")})
        EXPECT_TRUE(onScreen(only("texture=" + image))) << image;
    keep("main_screen.png");
}

TEST_P(MenuPictures, TheLanguagePopupWithItsElevenLanguages) {
    toMainScreen();
    tapImage("Main_screen_mulity.png");
    frames(1);
    for (int i = 0; i <= 10; ++i) {
        const std::string image = "Language_" + std::to_string(i) + ".png";
        EXPECT_TRUE(onScreen(only("texture=" + image))) << image;
    }
    keep("language_popup.png");
}

TEST_P(MenuPictures, TheLevelMapWithSomeStars) {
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
    keep("level_map.png");
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuPictures, ::testing::ValuesIn(kPictureLanguages),
                         languageName);

}  // namespace
}  // namespace glimmora::testing
