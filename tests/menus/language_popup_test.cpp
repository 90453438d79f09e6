// The language popup over the main screen and over the level map: the eleven buttons and the
// ids they store, the close button, the background that swallows taps, the back key, and the
// new main screen 0.2 s after a pick.
#include <filesystem>

#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

const std::string kPackFolder = GLIMMORA_BUILD_DIR "assets/";

class LanguagePopup : public MenuTest {
  protected:
    void openOverMainScreen() {
        toMainScreen();
        tapImage("Main_screen_mulity.png");
        ASSERT_EQ(nodes("class=LanguageSelection").size(), 1u);
    }
    void openOverLevelScreen() {
        toLevelScreen();
        tapImage("Main_screen_mulity.png");
        ASSERT_EQ(nodes("class=LanguageSelection").size(), 1u);
    }
};

struct Pick {
    int button;
    int id;
    const char* code;  // the folder of the pack its voice lines come from
};

// Button i shows "Language_i.png" and selects the id of the text table's column.
constexpr Pick kPicks[] = {{0, 54, "zh"}, {1, 19, "fr"}, {2, 10, "de"}, {3, 15, "es"},
                           {4, 41, "ru"}, {5, 29, "ko"}, {6, 26, "ja"}, {7, 34, "nl"},
                           {8, 2, "ar"},  {9, 21, "hi"}, {10, 13, "en"}};

TEST_F(LanguagePopup, ShowsElevenLanguagesACloseButtonAndTheBackground) {
    openOverMainScreen();
    for (const Pick& p : kPicks) {
        const json b = only("texture=Language_" + std::to_string(p.button) + ".png");
        EXPECT_EQ(b["tag"], p.button);
        EXPECT_EQ(b["layer"], "LanguageSelection");
        EXPECT_EQ(b["enabled"], true);
    }
    EXPECT_EQ(only("texture=PopUp_Close.png")["tag"], 1001);
    EXPECT_EQ(only("texture=Complete_PopupBg.png")["tag"], 1000);
    EXPECT_EQ(only("texture=PopUp_Box.png")["shown"], true);
}

class LanguagePick : public LanguagePopup, public ::testing::WithParamInterface<Pick> {};

TEST_P(LanguagePick, StoresTheChoiceAndRestartsOnAMainScreenInThatLanguage) {
    const Pick p = GetParam();
    openOverMainScreen();
    const double t = now();
    tapImage("Language_" + std::to_string(p.button) + ".png");
    EXPECT_EQ(global("LanguageID"), p.id);
    EXPECT_EQ(stored("IsLocalAppLanguage"), true);
    EXPECT_EQ(stored("MyMultiLanguageID"), p.id);
    const json calls = log(t)["java"];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["method"], "call_multilang");
    EXPECT_EQ(calls.back()["arg"], std::to_string(p.id));
    EXPECT_EQ(soundsSince(t, "effect", "Other button.mp3").size(), 1u);

    wait(0.15);
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 1u);  // not yet
    wait(0.1);
    ASSERT_EQ(running(), "Main_screen");
    EXPECT_FALSE(state()["transition"].get<bool>());
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 0u);
    EXPECT_EQ(nodes("texture=main_title" + std::to_string(p.id) + ".png").size(), 1u);

    // The new main screen's title voice speaks the language, where the pack has it spoken.
    const double entry = now();
    wait(1.1);
    const std::vector<json> voice = soundsSince(entry, "effect", "GLIMMORA.mp3");
    ASSERT_EQ(voice.size(), 1u);
    const std::string local = std::string(p.code) + "/GLIMMORA.mp3";
    EXPECT_EQ(voice[0]["played"],
              std::filesystem::exists(kPackFolder + local) ? local : "GLIMMORA.mp3");

    // The choice outlives the process, whatever the device says.
    start();
    EXPECT_EQ(global("LanguageID"), p.id);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LanguagePick, ::testing::ValuesIn(kPicks),
                         [](const auto& info) { return std::to_string(info.param.button); });

// The pick outweighs the device: English picked on a German device is what the next launch
// and its texts use.
TEST_F(LanguagePopup, EnglishPickedOnAGermanDeviceStaysEnglishAfterARestart) {
    deviceLanguage_ = "de";
    start();
    openOverMainScreen();
    EXPECT_EQ(global("LanguageID"), 10);
    EXPECT_EQ(nodes("texture=main_title10.png").size(), 1u);
    tapImage("Language_10.png");
    wait(0.25);
    EXPECT_EQ(nodes("texture=main_title13.png").size(), 1u);

    start();
    EXPECT_EQ(global("LanguageID"), 13);
    toMainScreen();
    EXPECT_EQ(nodes("texture=main_title13.png").size(), 1u);
    run("scene Pause_Popup");
    EXPECT_EQ(nodes("class=Label text=Resume").size(), 1u);
    EXPECT_TRUE(nodes("class=Label text=Weiter").empty());
}

TEST_F(LanguagePopup, PickedFromTheLevelMapLandsOnTheMainScreen) {
    openOverLevelScreen();
    tapImage("Language_1.png");
    wait(0.25);
    EXPECT_EQ(running(), "Main_screen");
    EXPECT_EQ(state()["stack"], json::array({"Main_screen"}));
    EXPECT_EQ(nodes("texture=main_title19.png").size(), 1u);
    EXPECT_EQ(stored("MyMultiLanguageID"), 19);
}

// The popup goes far away at once, so a second tap before the new main screen reaches
// neither a second language nor anything beneath.
TEST_F(LanguagePopup, MovesAwaySoNoSecondLanguageCanBePicked) {
    openOverMainScreen();
    const json german = only("texture=Language_2.png");
    tapImage("Language_1.png");
    const double t = now();
    const json popup = only("class=LanguageSelection");
    EXPECT_GT(popup["world"][0].get<float>(), 1e7f);
    EXPECT_GT(popup["world"][1].get<float>(), 1e7f);
    EXPECT_EQ(only("texture=Language_2.png")["shown"], true);  // still there, out of reach
    tap(german);
    frames(2);
    EXPECT_EQ(stored("MyMultiLanguageID"), 19);
    EXPECT_EQ(global("LanguageID"), 19);
    EXPECT_FALSE(contains(javaSince(t), "call_multilang"));
    EXPECT_TRUE(soundsSince(t, "effect").empty());
    wait(0.2);
    EXPECT_EQ(running(), "Main_screen");
    EXPECT_EQ(nodes("texture=main_title19.png").size(), 1u);
}

TEST_F(LanguagePopup, BackgroundSwallowsTapsMeantForTheScreenBeneath) {
    openOverMainScreen();
    const double t = now();
    tapImage("main_title13.png");  // drawn under the dimmed background
    tapAt(280, 350);               // the character, between the language buttons
    EXPECT_EQ(fields("Main_screen")["titleBusy"], false);
    EXPECT_TRUE(soundsSince(t, "effect").empty());
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 1u);
    EXPECT_EQ(global("isMultiLanguagePopupOpen"), true);
}

struct CloseCase {
    const char* name;
    bool overLevelScreen;
    bool tellsMainScreen;  // the mainScreenTrue call
};

class LanguagePopupClose : public LanguagePopup, public ::testing::WithParamInterface<CloseCase> {
  protected:
    void openOver(const CloseCase& c) {
        if (c.overLevelScreen)
            openOverLevelScreen();
        else
            openOverMainScreen();
    }
};

TEST_P(LanguagePopupClose, CloseButtonRemovesThePopupAndTellsTheJavaSide) {
    const CloseCase c = GetParam();
    openOver(c);
    const std::string screen = running();
    const double t = now();
    tapImage("PopUp_Close.png");
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 0u);
    EXPECT_EQ(global("isMultiLanguagePopupOpen"), false);
    EXPECT_EQ(soundsSince(t, "effect", "Other button.mp3").size(), 1u);
    const std::vector<std::string> java = javaSince(t);
    EXPECT_EQ(contains(java, "mainScreenTrue"), c.tellsMainScreen);
    EXPECT_FALSE(contains(java, "mainScreenFalse"));
    EXPECT_TRUE(contains(java, "showMore"));
    wait(0.5);
    EXPECT_EQ(running(), screen);
}

TEST_P(LanguagePopupClose, BackKeyClosesOnlyThePopup) {
    const CloseCase c = GetParam();
    openOver(c);
    const std::string screen = running();
    const double t = now();
    back();
    wait(1.1);
    EXPECT_EQ(running(), screen);
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 0u);
    EXPECT_EQ(global("isMultiLanguagePopupOpen"), false);
    const std::vector<std::string> java = javaSince(t);
    EXPECT_FALSE(contains(java, "getInstance"));
    EXPECT_TRUE(contains(java, c.overLevelScreen ? "mainScreenFalse" : "mainScreenTrue"));
    // The next press is the screen's own again.
    back();
    frames(1);
    if (c.overLevelScreen)
        EXPECT_EQ(running(), "Main_screen");
    else
        EXPECT_TRUE(contains(javaSince(t), "getInstance"));
}

INSTANTIATE_TEST_SUITE_P(Screens, LanguagePopupClose,
                         ::testing::Values(CloseCase{"OverMainScreen", false, true},
                                           CloseCase{"OverLevelScreen", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimmora::testing
