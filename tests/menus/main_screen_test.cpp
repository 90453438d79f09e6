// The main screen: its entry, the play button and the title's busy time, the language button
// and the back key.
#include <algorithm>

#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

class MainScreen : public MenuTest {};

TEST_F(MainScreen, EntryPlaysTheMusicAndTheTitleVoiceAfterASecond) {
    wait(1);
    tapAt(398, 177);
    frames(1);
    ASSERT_EQ(running(), "Main_screen");
    const double start = now();
    EXPECT_TRUE(contains(javaSince(start - 0.1), "sendScreen"));
    wait(0.9);
    EXPECT_TRUE(soundsSince(start, "music").empty());
    EXPECT_FALSE(contains(javaSince(start), "mainScreenTrue"));
    wait(0.2);
    const std::vector<json> music = soundsSince(start, "music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["file"], "main screen.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    EXPECT_EQ(soundsSince(start, "effect", "GLIMMORA.mp3").size(), 1u);
    ASSERT_EQ(soundsSince(start, "stop-music").size(), 1u);
    EXPECT_LE(soundsSince(start, "stop-music")[0]["t"], music[0]["t"]);
    const std::vector<std::string> java = javaSince(start + 0.5);
    EXPECT_TRUE(contains(java, "mainScreenTrue"));
    EXPECT_TRUE(contains(java, "showMore"));
    EXPECT_EQ(global("isMainScreen"), true);
    EXPECT_EQ(global("isMultiLanguagePopupOpen"), false);
}

TEST_F(MainScreen, ButtonsAndTitleArriveInPlace) {
    toMainScreen();
    const json play = only("texture=Main_screen_play.png");
    EXPECT_FLOAT_EQ(play["scale"][0].get<float>(), 1.f);
    EXPECT_FLOAT_EQ(play["scale"][1].get<float>(), 0.85f);
    const json language = only("texture=Main_screen_mulity.png");
    EXPECT_NEAR(language["pos"][0].get<float>(), 712.456f, 0.01f);
    EXPECT_NEAR(language["pos"][1].get<float>(), 78.844f, 0.01f);
    const json title = only("texture=main_title13.png");
    EXPECT_NEAR(title["pos"][1].get<float>(), 836.404f, 0.01f);
    EXPECT_EQ(title["z"], 2);
    // The eye-animation lids start hidden; the lashes show.
    EXPECT_EQ(only("texture=Main_screen_eye_animation.png")["visible"], false);
    EXPECT_EQ(only("texture=Main_screen_eye_lash.png")["visible"], true);
    EXPECT_EQ(nodes("texture=Spa_Pimple.png").size(), 7u);
}

TEST_F(MainScreen, PlayOpensTheLevelMapThroughAFade) {
    toMainScreen();
    const double t = now();
    tapImage("Main_screen_play.png");
    frames(1);
    const json s = state();
    EXPECT_EQ(s["running"], "LevelScreen");
    EXPECT_EQ(s["transition"], true);
    EXPECT_FLOAT_EQ(s["tree"]["duration"].get<float>(), 1.5f);
    EXPECT_TRUE(contains(javaSince(t), "hideMore"));
    wait(1.5);
    EXPECT_EQ(state()["stack"], json::array({"LevelScreen"}));
}

// The screen plays on while it fades out: the button grows by 0.1 over 0.5 s, and the tool
// burst comes 0.1 s after the tap with its sound and sparkles; nothing there takes a tap.
TEST_F(MainScreen, PlayPulsesAndBurstsWhileTheScreenFadesOut) {
    toMainScreen();
    const json before = only("texture=Main_screen_play.png");
    const float sx = before["scale"][0], sy = before["scale"][1];
    const double t = now();
    tapImage("Main_screen_play.png");
    const json events = log(t);
    ASSERT_FALSE(events["java"].empty());
    const double tapped = events["java"][0]["t"];  // "hideMore", from the tap's handler

    float widest = 0, tallest = 0;
    double widestAt = 0;
    bool sparkles = false;
    while (now() < tapped + 0.7) {
        frames(1);
        ASSERT_EQ(state()["transition"], true);
        const std::vector<json> play = leavingNodes("texture", "Main_screen_play.png");
        ASSERT_EQ(play.size(), 1u);
        const float x = play[0]["scale"][0], y = play[0]["scale"][1];
        if (x > widest) {
            widest = x;
            widestAt = now();
        }
        tallest = std::max(tallest, y);
        sparkles = sparkles || !leavingNodes("class", "ParticleSystem").empty();
    }
    EXPECT_NEAR(widest, sx + 0.1f, 1e-4);
    EXPECT_NEAR(tallest, sy + 0.1f, 1e-4);
    EXPECT_NEAR(widestAt - tapped, 0.5, 2.5 / 60);
    EXPECT_TRUE(sparkles);
    const std::vector<json> burst = soundsSince(t, "effect", "PARTICLE 1.mp3");
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_NEAR(burst[0]["t"].get<double>() - tapped, 0.1, 2.5 / 60);

    // The language button still shows, but a tap on it opens nothing.
    const std::vector<json> language = leavingNodes("texture", "Main_screen_mulity.png");
    ASSERT_EQ(language.size(), 1u);
    tap(language[0]);
    EXPECT_TRUE(soundsSince(t, "effect", "Other button.mp3").empty());
    EXPECT_TRUE(global("MultiLanguage").is_null());

    wait(0.9);  // past the 1.5 s fade
    EXPECT_EQ(state()["transition"], false);
    EXPECT_EQ(state()["stack"], json::array({"LevelScreen"}));
    EXPECT_TRUE(leavingNodes("texture", "Main_screen_play.png").empty());
}

// The title voice lasts 2.72 s; the play button waits for it after every tap on the title,
// also when the title is tapped while the entry's own voice still plays.
TEST_F(MainScreen, PlayIsDeadWhileTheTitleAnimates) {
    for (const double entry : {2.0, 4.0}) {
        SCOPED_TRACE(entry);
        start();
        wait(1);
        tapAt(398, 177);
        frames(1);
        wait(entry);
        ASSERT_EQ(running(), "Main_screen");
        const double t = now();
        tapImage("main_title13.png");
        EXPECT_EQ(fields("Main_screen")["titleBusy"], true);
        EXPECT_EQ(soundsSince(t, "effect", "GLIMMORA.mp3").size(), 1u);
        wait(2.6);
        tapImage("Main_screen_play.png");
        frames(2);
        EXPECT_EQ(running(), "Main_screen");
        EXPECT_FALSE(contains(javaSince(t), "hideMore"));
        wait(0.15);
        EXPECT_EQ(fields("Main_screen")["titleBusy"], false);
        tapImage("Main_screen_play.png");
        frames(1);
        EXPECT_EQ(running(), "LevelScreen");
    }
}

TEST_F(MainScreen, BusyTitleIgnoresASecondTap) {
    toMainScreen();
    const double t = now();
    tapImage("main_title13.png");
    wait(1);
    tapImage("main_title13.png");
    EXPECT_EQ(soundsSince(t, "effect", "GLIMMORA.mp3").size(), 1u);
}

TEST_F(MainScreen, BackKeyWaitsThenHandsOverToTheExitFlow) {
    wait(1);
    tapAt(398, 177);
    frames(1);
    const double t = now();
    back();
    wait(1.3);
    back();
    EXPECT_FALSE(contains(javaSince(t), "getInstance"));
    wait(0.3);
    back();
    const json calls = log(t)["java"];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["method"], "getInstance");
    EXPECT_EQ(soundsSince(t, "stop-all-effects").size(), 1u);
    frames(2);
    EXPECT_EQ(running(), "Main_screen");
}

TEST_F(MainScreen, LanguageButtonOpensThePopupOverTheScreen) {
    toMainScreen();
    const double t = now();
    tapImage("Main_screen_mulity.png");
    EXPECT_EQ(soundsSince(t, "effect", "Other button.mp3").size(), 1u);
    const json popup = only("class=LanguageSelection");
    EXPECT_EQ(popup["z"], 10000000);
    EXPECT_FLOAT_EQ(popup["scale"][1].get<float>(), 0.8f);
    EXPECT_EQ(global("MultiLanguage"), "LanguageSelection");
    EXPECT_EQ(global("isMultiLanguagePopupOpen"), true);
    const std::vector<std::string> java = javaSince(t);
    EXPECT_TRUE(contains(java, "hideMore"));
    EXPECT_TRUE(contains(java, "mainScreenFalse"));
}

// The squeezed popup leaves strips of the screen uncovered at the top and the bottom, where
// parts of the play and language buttons still show: they must not react beneath it.
TEST_F(MainScreen, NothingBeneathTheOpenPopupReacts) {
    toMainScreen();
    tapImage("Main_screen_mulity.png");
    const json play = only("texture=Main_screen_play.png");
    const json language = only("texture=Main_screen_mulity.png");
    const float playBottom = play["bbox"][1].get<float>() + 5;
    const float languageBottom = language["bbox"][1].get<float>() + 5;
    ASSERT_LT(playBottom, 102.f);  // below the popup's background button
    ASSERT_LT(languageBottom, 102.f);
    const double t = now();
    tapAt(centre(play)[0], playBottom);
    tapAt(centre(language)[0], languageBottom);
    frames(2);
    EXPECT_EQ(running(), "Main_screen");
    EXPECT_EQ(nodes("class=LanguageSelection").size(), 1u);
    EXPECT_TRUE(soundsSince(t, "effect").empty());
}

}  // namespace
}  // namespace glimmora::testing
