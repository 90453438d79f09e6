// The main screen's settings panel: the gear's fan, the two sound switches that last for the
// process only, and the shared screenshot that shows the salon without the buttons.
#include <SDL_image.h>

#include <cmath>

#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

class SettingsPanel : public MenuTest {
  protected:
    json gear() { return only("texture=Setting_setting.png"); }
    json button(int tag) { return only("class=MenuItemImage tag=" + std::to_string(tag)); }
    void openPanel() {
        tap(gear());
        wait(1.1);  // fanned out and enabled
    }
};

constexpr int kShare = 1001, kMusic = 1002, kEffects = 1003;

TEST_F(SettingsPanel, GearFansTheButtonsOutBelowItAndEnablesThemAfterASecond) {
    toMainScreen();
    for (int tag : {kShare, kMusic, kEffects}) EXPECT_EQ(button(tag)["enabled"], false);
    const float gearY = gear()["world"][1].get<float>();
    EXPECT_FLOAT_EQ(gearY, 981.f);
    tap(gear());
    EXPECT_EQ(fields("Main_screen")["panelClosed"], false);
    wait(0.9);
    for (int tag : {kShare, kMusic, kEffects}) EXPECT_EQ(button(tag)["enabled"], false);
    wait(0.2);
    int k = 1;
    for (int tag : {kShare, kMusic, kEffects}) {
        SCOPED_TRACE(tag);
        const json b = button(tag);
        EXPECT_EQ(b["enabled"], true);
        const float height = b["bbox"][3].get<float>();  // 0.8 of the image
        EXPECT_NEAR(b["world"][0].get<float>(), 70.f, 0.01f);
        EXPECT_NEAR(b["world"][1].get<float>(), gearY - k * height, 0.01f);
        ++k;
    }
}

// The second tap closes the panel and cancels the pending enable: the buttons stay dead
// until the panel is opened again.
TEST_F(SettingsPanel, GearTwiceWithinASecondLeavesTheButtonsDisabled) {
    toMainScreen();
    const double t = now();
    tap(gear());
    wait(0.4);
    tap(gear());
    EXPECT_EQ(fields("Main_screen")["panelClosed"], true);
    // Each gear tap cuts the previous click short.
    const std::vector<json> clicks = soundsSince(t, "effect", "Other button.mp3");
    ASSERT_EQ(clicks.size(), 2u);
    const std::vector<json> stops = soundsSince(t, "stop-effect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0]["id"], clicks[0]["id"]);
    wait(2);
    for (int tag : {kShare, kMusic, kEffects}) {
        const json b = button(tag);
        EXPECT_EQ(b["enabled"], false) << tag;
        EXPECT_NEAR(b["world"][1].get<float>(), 981.f, 0.01f) << tag;
    }
    // A tap where the music button was fanned out reaches nothing.
    tapAt(70, 981 - 2 * 67.2f);
    EXPECT_EQ(global("music"), 1);
    openPanel();
    for (int tag : {kShare, kMusic, kEffects}) EXPECT_EQ(button(tag)["enabled"], true) << tag;
}

struct SwitchCase {
    const char* name;
    int tag;
    const char* global;
    const char* volumeOp;
    const char* on;
    const char* off;
};

class SoundSwitch : public SettingsPanel, public ::testing::WithParamInterface<SwitchCase> {};

// Off lasts while the process runs, through later main screens; a new process starts on.
TEST_P(SoundSwitch, OffLastsForTheProcessOnly) {
    const SwitchCase c = GetParam();
    toMainScreen();
    openPanel();
    double t = now();
    tap(button(c.tag));
    EXPECT_EQ(global(c.global), 0);
    std::vector<json> volume = soundsSince(t, c.volumeOp);
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0]["volume"], 0.0);
    EXPECT_EQ(button(c.tag)["texture"], c.off);

    // To the level map and back: the new main screen keeps the switch off.
    tapImage("Main_screen_play.png");
    wait(1.6);
    ASSERT_EQ(running(), "LevelScreen");
    wait(1.5);
    t = now();
    back();
    wait(1.5);
    ASSERT_EQ(running(), "Main_screen");
    EXPECT_EQ(button(c.tag)["texture"], c.off);
    EXPECT_EQ(global(c.global), 0);
    for (const json& v : soundsSince(t, c.volumeOp)) EXPECT_EQ(v["volume"], 0.0);

    // Switched on again from there.
    openPanel();
    t = now();
    tap(button(c.tag));
    EXPECT_EQ(global(c.global), 1);
    volume = soundsSince(t, c.volumeOp);
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0]["volume"], 1.0);
    EXPECT_EQ(button(c.tag)["texture"], c.on);
    tap(button(c.tag));

    start();  // a new process on the same saved data
    toMainScreen();
    EXPECT_EQ(global(c.global), 1);
    EXPECT_EQ(button(c.tag)["texture"], c.on);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SoundSwitch,
    ::testing::Values(SwitchCase{"Music", kMusic, "music", "music-volume", "Setting_sound-on.png",
                                 "Setting_sound-off.png"},
                      SwitchCase{"Effects", kEffects, "sfx", "effects-volume",
                                 "Setting_sound-on_SFX.png", "Setting_sound-off_SFX.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// While the popup is open (and on a new main screen, until its first second is over, after a
// language was picked) the panel takes no tap: the popup's squeeze leaves the gear uncovered.
TEST_F(SettingsPanel, IgnoresTapsWhileTheLanguagePopupIsOpen) {
    toMainScreen();
    tapImage("Main_screen_mulity.png");
    ASSERT_EQ(global("isMultiLanguagePopupOpen"), true);
    const double t = now();
    tap(gear());
    wait(1.2);
    EXPECT_EQ(fields("Main_screen")["panelClosed"], true);
    EXPECT_TRUE(soundsSince(t, "effect").empty());

    tapImage("Language_10.png");  // English
    wait(0.3);
    ASSERT_EQ(running(), "Main_screen");
    ASSERT_EQ(global("isMultiLanguagePopupOpen"), true);
    tap(gear());
    EXPECT_EQ(fields("Main_screen")["panelClosed"], true);
    wait(1);
    tap(gear());
    EXPECT_EQ(fields("Main_screen")["panelClosed"], false);
}

// Mean colour distance between two pictures over a rectangle in design units.
double difference(SDL_Surface* a, SDL_Surface* b, float x0, float y0, float x1, float y1) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(1024 - y1); y < static_cast<int>(1024 - y0); y += 2) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); x += 2) {
            const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * 4;
            for (int ch = 0; ch < 3; ++ch) sum += std::abs(int(pa[ch]) - int(pb[ch]));
            ++n;
        }
    }
    return n ? sum / n : 0;
}

SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

TEST_F(SettingsPanel, ShareSavesTheSalonWithoutTheButtonsAndOpensTheShareSheet) {
    toMainScreen();
    openPanel();
    const json play = only("texture=Main_screen_play.png");
    const json language = only("texture=Main_screen_mulity.png");
    const json shareButton = button(kShare);
    const double t = now();
    tap(shareButton);
    run("screenshot with_buttons.png");

    const json calls = log(t)["java"];
    std::vector<std::string> methods;
    for (const json& c : calls) methods.push_back(c["method"]);
    EXPECT_EQ(methods, (std::vector<std::string>{"hideMore", "showMore", "SaveImageAndroidJNI"}));
    EXPECT_EQ(calls.back()["arg"], "Image_Save.png");
    const json files = run("files")["files"];
    ASSERT_NE(std::find(files.begin(), files.end(), "Image_Save.png"), files.end()) << files;
    // Everything is back in place for the player.
    EXPECT_NEAR(only("texture=Main_screen_play.png")["pos"][0].get<float>(), 381.028f, 0.01f);
    EXPECT_NEAR(only("texture=Main_screen_mulity.png")["pos"][1].get<float>(), 78.844f, 0.01f);
    EXPECT_EQ(only("texture=Setting_setting.png")["shown"], true);
    for (int tag : {kShare, kMusic, kEffects}) EXPECT_EQ(button(tag)["enabled"], false) << tag;
    wait(2.1);
    for (int tag : {kShare, kMusic, kEffects}) EXPECT_EQ(button(tag)["enabled"], true) << tag;

    SDL_Surface* shared = loadRgba(folder_.path() + "Image_Save.png");
    SDL_Surface* screen = loadRgba(folder_.path() + "with_buttons.png");
    ASSERT_NE(shared, nullptr) << IMG_GetError();
    ASSERT_NE(screen, nullptr) << IMG_GetError();
    ASSERT_EQ(shared->w, 768);
    ASSERT_EQ(shared->h, 1024);
    // The salon is in the picture: the face and the title look as on screen...
    EXPECT_LT(difference(shared, screen, 250, 470, 520, 520), 4.0);
    EXPECT_LT(difference(shared, screen, 300, 800, 460, 880), 4.0);
    // ...but where the play, language and panel buttons are drawn, it shows what lies beneath.
    for (const json* b : {&play, &language, &shareButton}) {
        const std::vector<float> c = centre(*b);
        EXPECT_GT(difference(shared, screen, c[0] - 20, c[1] - 15, c[0] + 20, c[1] + 15), 40.0)
            << b->dump();
    }
    const std::vector<float> g = centre(gear());
    EXPECT_GT(difference(shared, screen, g[0] - 20, g[1] - 15, g[0] + 20, g[1] + 15), 40.0);
    SDL_FreeSurface(shared);
    SDL_FreeSurface(screen);
}

}  // namespace
}  // namespace glimmora::testing
