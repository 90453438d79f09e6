// Launching through the driver: the splash runs, the launch's keys and Java calls are there,
// touches in design units reach the game whatever the window size, and keys preset before a
// delayed launch take effect.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver_test_support.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Index of the first Java call of that method in the log, or -1.
long javaCall(const json& log, const std::string& method) {
    // Bound by reference, so the list is not copied for the search. The index it gives lets a test
    // compare the order of two calls as well as find their arguments.
    const json& calls = log["java"];
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i]["method"] == method) return static_cast<long>(i);
    return -1;
}

// The default options launch in the constructor. The frame count of 60 after "wait 1" shows that
// the launch itself runs no frame.
TEST(Launch, ShowsTheSplashWithTheLaunchKeysAndJavaCalls) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    EXPECT_TRUE(driver.isLaunched());
    ok(driver, "wait 1");

    const json state = driver.state();
    EXPECT_EQ(state["running"], "SplashActivity");
    EXPECT_EQ(state["stack"], json::array({"SplashActivity"}));
    EXPECT_EQ(state["transition"], false);
    EXPECT_EQ(state["frame"], 60);
    EXPECT_EQ(state["store"]["Scale_Ratio"], 1.0);
    EXPECT_EQ(state["store"]["Ad_Gravity_Bottom"], true);
    EXPECT_EQ(state["globals"]["My_ScreenSize"], json::array({768, 1024}));
    EXPECT_TRUE(state["layers"].contains("SplashActivity")) << state["layers"].dump();
    EXPECT_EQ(state["tree"]["class"], "Scene");
    EXPECT_EQ(state["tree"]["children"][0]["class"], "SplashActivity");

    const json log = ok(driver, "log");
    const long tracker = javaCall(log, "setTrackerWithTrackingId");
    const long language = javaCall(log, "call_multilang");
    // A missing call gives -1, which must not reach the indexing below, so the test stops here and
    // prints the calls it did find.
    ASSERT_GE(tracker, 0) << log["java"].dump();
    ASSERT_GE(language, 0) << log["java"].dump();
    EXPECT_LT(tracker, language);
    // The argument is logged as text, so it is compared with a string, unlike the number in the
    // LanguageID global.
    EXPECT_EQ(log["java"][language]["arg"], "13");  // English
}

TEST(Launch, TheDeviceLanguageComesFromTheOptions) {
    // The last code is one the game does not know; it must fall back to 13, the same id as
    // English.
    const std::pair<const char*, int> cases[] = {{"en", 13}, {"fr", 19}, {"zh", 54}, {"xx", 13}};
    for (const auto& [code, id] : cases) {
        SCOPED_TRACE(code);
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.deviceLanguage = code;
        Driver driver(options);
        // No frame has run yet: the launch alone sets the language.
        EXPECT_EQ(driver.state()["globals"]["LanguageID"], id);
        const json log = ok(driver, "log");
        const long language = javaCall(log, "call_multilang");
        ASSERT_GE(language, 0);
        EXPECT_EQ(log["java"][language]["arg"], std::to_string(id));
    }
}

// The same design point must hit the button on windows of three different shapes. The last two
// cases move the point off the button, first upwards and then to the left, to show that not every
// tap starts the game.
TEST(Launch, PlayButtonIsHitInDesignUnitsOnAnyWindow) {
    struct Case {
        int w, h;
        float x, y;  // design point
        const char* running;
    };
    const Case cases[] = {
        {768, 1024, 398, 177, "Main_screen"},    {720, 1280, 398, 177, "Main_screen"},
        {1136, 640, 398, 177, "Main_screen"},    {720, 1280, 398, 900, "SplashActivity"},
        {720, 1280, 100, 177, "SplashActivity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.windowWidth = c.w;
        options.windowHeight = c.h;
        Driver driver(options);
        // The game must see the window's real size, or the different shapes would not be tested at
        // all.
        EXPECT_EQ(driver.engine().director().getFrameSize(),
                  eng::Size(static_cast<float>(c.w), static_cast<float>(c.h)));
        ok(driver, "wait 1");
        // The numbers go out with six decimals, as in "tap 398.000000 177.000000", so the command
        // has to take fractions.
        ok(driver, "tap " + std::to_string(c.x) + " " + std::to_string(c.y));
        // Gives the game time to act on the tap and change scene before the name is read.
        ok(driver, "wait 1");
        EXPECT_EQ(driver.state()["running"], c.running);
    }
}

// Each axis is scaled on its own and y is turned over, since design points count from the bottom
// and window pixels from the top. For 398,177 on 720x1280: x is 398 * 720 / 768 = 373.125, and y
// is 1280 - 177 * 1280 / 1024 = 1058.75. These values are exact in a float, so they can be
// compared for equality.
TEST(Launch, DesignPointsMapToWindowPixelsByExactFit) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    options.windowWidth = 720;
    options.windowHeight = 1280;
    // The mapping needs only the window's size, not a running game.
    options.launch = false;
    Driver driver(options);
    EXPECT_EQ(driver.designToWindow({398, 177}), eng::Vec2(373.125f, 1058.75f));
    EXPECT_EQ(driver.designToWindow({0, 0}), eng::Vec2(0, 1280));
    EXPECT_EQ(driver.designToWindow({768, 1024}), eng::Vec2(720, 0));
}

TEST(Launch, KeysPresetBeforeADelayedLaunchTakeEffect) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    options.launch = false;
    Driver driver(options);
    EXPECT_FALSE(driver.isLaunched());
    // Before the launch there is no scene, and the state says so with null instead of failing.
    EXPECT_TRUE(driver.state()["running"].is_null());

    // These must be stored before "launch", which reads them. The two language keys together
    // replace the device's language: the result is 3, where a launch without them gives 13.
    ok(driver, "store-set IsLocalAppLanguage bool true");
    ok(driver, "store-set MyMultiLanguageID int 3");
    ok(driver, "store-set CoinCollect int 120");
    ok(driver, "launch");
    ok(driver, "wait 0.5");

    const json state = driver.state();
    EXPECT_EQ(state["running"], "SplashActivity");
    EXPECT_EQ(state["globals"]["LanguageID"], 3);
    EXPECT_EQ(state["globals"]["CountCoincollect"], 120);
    const json log = ok(driver, "log");
    const long language = javaCall(log, "call_multilang");
    ASSERT_GE(language, 0);
    EXPECT_EQ(log["java"][language]["arg"], "3");
}

TEST(Launch, StoreSetKeepsUtf8KeysApart) {
    TempFolder folder;
    // The first two keys differ only in their last byte (a9 and a8); the others are one character
    // of three bytes and one of four. A store that cut or replaced bytes beyond ASCII would merge
    // or rename some of them.
    const std::vector<std::string> keys = {"Caf\xc3\xa9", "Caf\xc3\xa8", "\xe6\x98\x9f",
                                           "\xf0\x9f\x8c\x9f"};
    {
        // The block ends this driver before the second one opens the same folder, so what the
        // second sees has come from disk.
        DriverOptions options = optionsIn(folder);
        options.launch = false;
        Driver driver(options);
        for (size_t i = 0; i < keys.size(); ++i)
            ok(driver, "store-set " + keys[i] + " int " + std::to_string(i));
    }
    DriverOptions options = optionsIn(folder);
    options.launch = false;
    Driver again(options);
    const json store = again.state()["store"];
    // Neither driver launches, because a launch adds keys of its own, such as Scale_Ratio, and the
    // count would no longer match.
    EXPECT_EQ(store.size(), keys.size()) << store.dump();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store[keys[i]], i) << store.dump();
}

TEST(Launch, StoreSetIsFlushedToTheWritableFolder) {
    TempFolder folder;
    {
        DriverOptions options = optionsIn(folder);
        options.launch = false;
        Driver driver(options);
        ok(driver, "store-set CoinCollect int 45");
        ok(driver, "store-set Ratio float 0.25");
        // Listed while the driver is still alive: the file must not have to wait for its
        // destruction.
        const json files = ok(driver, "files")["files"];
        EXPECT_NE(std::find(files.begin(), files.end(), "settings.json"), files.end())
            << files.dump();
    }
    DriverOptions options = optionsIn(folder);
    options.launch = false;
    // A second driver on the same folder has to read both values back with their types.
    Driver again(options);
    const json store = again.state()["store"];
    EXPECT_EQ(store["CoinCollect"], 45);
    EXPECT_EQ(store["Ratio"], 0.25);
}

}  // namespace
// A key or value past its bound gets one clear refusal and changes nothing; the saves after
// it go on as before.
TEST(Launch, StoreSetRefusesKeysAndValuesPastTheirBounds) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    ok(driver, "store-set CoinCollect int 45");
    struct Case {
        std::string line, error;
    };
    // 1 << 20 is the 1048576 of the first message, and 257 is the first length past the bound. The
    // third value is 100 zeros and a 1: as a number it is just 1, so it is its 101 bytes that get
    // it refused.
    const Case cases[] = {
        {"store-set " + std::string(1 << 20, 'k') + " int 1",
         "KEY cannot be kept: a key of 1048576 bytes (at most 256)"},
        {"store-set " + std::string(257, 'k') + " int 1",
         "KEY cannot be kept: a key of 257 bytes (at most 256)"},
        {"store-set Coins int " + std::string(100, '0') + "1", "VALUE must be at most 64 bytes"},
    };
    for (const Case& c : cases) {
        // The snapshot holds the log and the file list too, so a refusal may not even leave a log
        // entry behind.
        const json before = everything(driver);
        const json answer = driver.execute(c.line);
        EXPECT_EQ(answer, (json{{"ok", false}, {"error", c.error}}));
        EXPECT_EQ(everything(driver), before);
    }
    // Exactly 256 bytes is still allowed.
    ok(driver, "store-set " + std::string(256, 'k') + " int 2");
    ok(driver, "store-set CoinCollect int 46");
    EXPECT_EQ(driver.state()["store"]["CoinCollect"], 46);
}

}  // namespace glimmora::testing
