// The launch through the native entry points: device profile, design space, language, progress
// reset, the keys every launch writes, and the app's lifecycle afterwards.
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/game_state.h"
#include "app/saved_keys.h"
#include "bridge/google_analytics.h"
#include "game/game_harness.h"
#include "launch/native_entry.h"
#include "platform/app/application.h"

namespace glimmora::test {
namespace {

using Launch = GameHarness;

// Binary mode keeps the bytes as they are on disk, so two files can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string readBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "UA-" 8 digits "-" 1 digit.
bool isTrackerId(const std::string& id) {
    // The length is tested first, which makes the fixed positions below valid: 3 characters, 8
    // digits, a hyphen at index 11 and a last digit at 12.
    if (id.size() != 13 || id.compare(0, 3, "UA-") != 0 || id[11] != '-') return false;
    // The cast matters because isdigit is undefined for a negative char.
    for (size_t i : {3, 4, 5, 6, 7, 8, 9, 10, 12})
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

// A window size and the insets expected for it.
struct ProfileCase {
    int width, height;
    int i5Width, i5Height;
};

// Combines the harness with a parameter, so each window size runs as a test of its own with a
// fresh folder and fresh globals.
class DeviceProfile : public GameHarness, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(DeviceProfile, InsetsFollowTheWindowAndTheDesignStaysPortrait) {
    const ProfileCase c = GetParam();
    launch(c.width, c.height);
    // The inset of 44 lies along the longer side of a matching window. The match is exact: 640 by
    // 1136 gives a height inset of 44, while 641 by 1136 gives none.
    EXPECT_EQ(I5_Width, c.i5Width);
    EXPECT_EQ(I5_Height, c.i5Height);
    EXPECT_EQ(My_ScreenSize, eng::Size(768, 1024));
    EXPECT_EQ(director().getWinSize(), eng::Size(768, 1024));
    EXPECT_EQ(director().getFrameSize(), eng::Size(c.width, c.height));
    // Exact fit: the window's corners are the design area's corners.
    EXPECT_EQ(director().convertToGL({0, 0}), eng::Vec2(0, 1024));
    // Window y grows downwards and design y upwards, so the window's bottom right corner lands at
    // (768, 0).
    EXPECT_EQ(director().convertToGL({float(c.width), float(c.height)}), eng::Vec2(768, 0));
    EXPECT_EQ(runningLayerClass(), "SplashActivity");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DeviceProfile,
    ::testing::Values(ProfileCase{720, 1280, 0, 0}, ProfileCase{640, 1136, 0, 44},
                      ProfileCase{1136, 640, 44, 0}, ProfileCase{641, 1136, 0, 0},
                      ProfileCase{568, 320, 44, 0}, ProfileCase{1334, 750, 44, 0},
                      ProfileCase{2208, 1242, 44, 0}, ProfileCase{320, 568, 0, 44},
                      ProfileCase{750, 1334, 0, 44}, ProfileCase{1242, 2208, 0, 44},
                      ProfileCase{1136, 641, 0, 0}, ProfileCase{1242, 2209, 0, 0},
                      ProfileCase{768, 1024, 0, 0}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so a size is written like 720x1280.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(Launch, FreshInstallUsesTheDeviceLanguageAndResetsNothing) {
    // The engine is started by hand to set the device language, and launch() then keeps it.
    startEngine("fr");
    launch();
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(CountCoincollect, 0);
    EXPECT_EQ(sfx, 1);
    EXPECT_EQ(music, 1);
    // No progress key was written: the level screen will find "EnableLevel" missing.
    EXPECT_FALSE(store().hasKey("EnableLevel"));
    EXPECT_FALSE(store().hasKey("StarCount1"));
    EXPECT_FALSE(store().hasKey("CoinCollect"));
    EXPECT_FALSE(store().hasKey("SkipBtnTrue"));
}

TEST_F(Launch, WritesTheBannerKeysAndPersistsThem) {
    startEngine();
    // Both keys start with the opposite of what is expected, so the checks can pass only if the
    // launch overwrites them.
    store().setFloatForKey("Scale_Ratio", 0.7f);
    store().setBoolForKey("Ad_Gravity_Bottom", false);
    launch();
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store().getBoolForKey("Ad_Gravity_Bottom"));
    // Flushed: the next process reads them from disk.
    store().reload();
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store().getBoolForKey("Ad_Gravity_Bottom"));
}

TEST_F(Launch, CallsTheJavaSideInOrder) {
    startEngine("de");
    launch();
    const auto& calls = events().java;
    // Guards the indexed reads below, which need the first three calls.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "setTrackerWithTrackingId");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0].arg, std::optional<std::string>(trackerId()));
    EXPECT_TRUE(isTrackerId(calls[0].arg.value_or("")));
    EXPECT_EQ(calls[1].method, "call_multilang");
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;)V");
    // The language id travels as text: 10 is the id of de.
    EXPECT_EQ(calls[1].arg, std::optional<std::string>("10"));
    // Then the splash hides the cross-promotion button.
    EXPECT_EQ(calls[2].method, "hideMore");
}

// A device language and a saved choice, with the id the launch should settle on.
struct LanguageCase {
    const char* device;
    bool picked;   // "IsLocalAppLanguage"
    int pickedId;  // "MyMultiLanguageID"
    int expected;
};

class LanguageChoice : public GameHarness, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, PickedLanguageBeatsTheDevice) {
    const LanguageCase c = GetParam();
    startEngine(c.device);
    store().setBoolForKey("IsLocalAppLanguage", c.picked);
    store().setIntegerForKey("MyMultiLanguageID", c.pickedId);
    launch();
    EXPECT_EQ(LanguageID, c.expected);
    ASSERT_GE(events().java.size(), 2u);
    // The second Java call is the one that carries the language id, as the call order test above
    // shows.
    EXPECT_EQ(events().java[1].arg, std::optional<std::string>(std::to_string(c.expected)));
}

// The choice counts only with its flag set: fr with 26 saved but not picked stays 19. A picked 0
// is a real language and is kept, while 55 and -1 are out of range and become 13.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageChoice,
    ::testing::Values(LanguageCase{"fr", false, 26, 19}, LanguageCase{"fr", true, 26, 26},
                      LanguageCase{"hr", false, 0, 22}, LanguageCase{"ad", false, 0, 0},
                      LanguageCase{"zh", false, 0, 54}, LanguageCase{"EN", false, 0, 13},
                      LanguageCase{"xx", false, 0, 13}, LanguageCase{"xx", true, 0, 0},
                      LanguageCase{"fr", true, 55, 13}, LanguageCase{"fr", true, -1, 13}),
    [](const auto& info) {
        const LanguageCase& c = info.param;
        std::string name = std::string("device_") + c.device;
        if (c.picked) name += "_picked_" + std::to_string(c.pickedId);
        // A hyphen is not allowed in a test name, so the picked id -1 appears as m1, as in
        // device_fr_picked_m1.
        for (char& ch : name)
            if (ch == '-') ch = 'm';
        return name;
    });

TEST_F(Launch, StoredResetRequestWipesProgressOnce) {
    startEngine();
    // Fills one level more than the reset covers, so that level 26 can show where it stops.
    for (int level = 1; level <= 26; ++level) store().setIntegerForKey(StarCountKey(level), 3);
    store().setIntegerForKey("EnableLevel", 12);
    store().setIntegerForKey("CoinCollect", 480);
    store().setIntegerForKey("SkipBtnTrue", 1);
    // This flag is the reset request. The launch acts on it and clears it.
    store().setBoolForKey("ONly_one_Statistics_Screen", true);
    store().flush();
    launch();

    // The default of -1 tells a stored 0 from a missing key, so the reset has to write the zeros
    // and not just remove the keys.
    for (int level = 1; level <= 25; ++level)
        EXPECT_EQ(store().getIntegerForKey(StarCountKey(level), -1), 0) << "level " << level;
    EXPECT_EQ(store().getIntegerForKey("StarCount26"), 3);  // beyond the reset's range
    EXPECT_EQ(store().getIntegerForKey("EnableLevel"), 1);
    EXPECT_EQ(store().getIntegerForKey("CoinCollect", -1), 0);
    EXPECT_EQ(store().getIntegerForKey("SkipBtnTrue", -1), 0);
    // Here the default is true, so the result is false only if the cleared flag was stored.
    EXPECT_FALSE(store().getBoolForKey("ONly_one_Statistics_Screen", true));
    EXPECT_EQ(CountCoincollect, 0);

    // New progress survives the next launch: the request is gone from disk too.
    store().setIntegerForKey("StarCount2", 2);
    store().setIntegerForKey("CoinCollect", 60);
    store().flush();
    // Starts a new engine on the same folder with reset globals, so what follows can only come
    // from disk.
    relaunch();
    EXPECT_EQ(store().getIntegerForKey("StarCount2"), 2);
    EXPECT_EQ(store().getIntegerForKey("CoinCollect"), 60);
    // The global was reset with the old process, so 60 shows that the launch loaded the saved
    // total.
    EXPECT_EQ(CountCoincollect, 60);
}

// The reset and the keys every launch writes are thirty flushes in a row: one write to disk,
// so the spare copy is the file as it was before the launch.
TEST_F(Launch, TheResetAndTheLaunchKeysAreOneWrite) {
    startEngine();
    for (int level = 1; level <= 25; ++level) store().setIntegerForKey(StarCountKey(level), 3);
    store().setIntegerForKey("CoinCollect", 480);
    store().setBoolForKey("ONly_one_Statistics_Screen", true);
    // flushNow() puts the data on disk at once, so the bytes read next are the complete state
    // before the launch.
    ASSERT_TRUE(store().flushNow());
    const std::string file = (dataDir_ / "settings.json").string();
    const std::string before = readBytes(file);
    launch();

    // The spare copy holds what the file contained before its latest write. A second write during
    // the launch would have left a half-way state here in place of the old bytes.
    EXPECT_EQ(readBytes(file + ".prev"), before);
    // A second store opened on the file reads what was really written and not what the engine
    // holds in memory.
    const eng::SettingsStore onDisk(file, nullptr);
    for (int level = 1; level <= 25; ++level)
        EXPECT_EQ(onDisk.getIntegerForKey(StarCountKey(level), -1), 0) << "level " << level;
    EXPECT_EQ(onDisk.getIntegerForKey("CoinCollect", -1), 0);
    EXPECT_EQ(onDisk.getIntegerForKey("EnableLevel"), 1);
    EXPECT_FALSE(onDisk.getBoolForKey("ONly_one_Statistics_Screen", true));
    EXPECT_EQ(onDisk.getFloatForKey("Scale_Ratio"), 1.f);
    EXPECT_TRUE(onDisk.getBoolForKey("Ad_Gravity_Bottom"));
}

TEST_F(Launch, LoadsTheCoinTotal) {
    startEngine();
    store().setIntegerForKey("CoinCollect", -20);  // skips may leave it below zero
    store().flush();
    launch();
    // A negative total is carried over unchanged and not raised to zero.
    EXPECT_EQ(CountCoincollect, -20);
}

TEST_F(Launch, RecreatedSurfacePostsForegroundAndRebuildsNothing) {
    launch(720, 1280);
    const eng::Scene* scene = director().getRunningScene();
    // Both the scene and the number of Java calls are noted, as a repeated launch would change
    // them: it would build a new splash scene and send the tracker and language calls again.
    const size_t javaCalls = events().java.size();
    ASSERT_TRUE(events().notifications.empty());

    // The same entry point that launched the game. With the game already running it has to act as
    // a return to the foreground.
    nativeSurfaceCreated(720, 1280);
    runFrames(2);

    ASSERT_EQ(events().notifications.size(), 1u);
    EXPECT_EQ(events().notifications[0].name, "event_come_to_foreground");
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_EQ(events().java.size(), javaCalls);  // the launch did not run again
}

TEST_F(Launch, BackgroundStopsTheLoopAndPausesMusic) {
    launch();
    SceneLayer* layer = runningLayer();
    ASSERT_NE(layer, nullptr);
    engine().audio().playBackgroundMusic("main screen.mp3");
    // Switches touch on when the delay is over, which makes isTouchEnabled() a visible sign that
    // the timer has fired.
    layer->TouchActiveDelay(0.1f);  // 6 frames of game time
    runFrames(2);

    eng::Application* app = engine().application();
    ASSERT_NE(app, nullptr);
    // Called on the application directly, without a frame in between, so the pause must be the
    // last sound event at once.
    app->applicationDidEnterBackground();
    ASSERT_FALSE(events().sounds.empty());
    EXPECT_EQ(events().sounds.back().op, "pause-music");
    const uint64_t framesBefore = director().getTotalFrames();
    // 30 turns of the loop are far more than the 4 frames the timer still needs, so it would have
    // fired if the clock had kept running.
    runFrames(30);
    EXPECT_EQ(director().getTotalFrames(), framesBefore);
    EXPECT_FALSE(layer->isTouchEnabled());  // no timer fired while stopped

    app->applicationWillEnterForeground();
    EXPECT_EQ(events().sounds.back().op, "resume-music");
    // The timer goes on from where it stopped: 4 of its 6 frames were left.
    int frames = 0;
    // The limit of 20 keeps a timer that does not resume from hanging the test. The frame count is
    // then well off 4 and the check fails.
    while (!layer->isTouchEnabled() && frames < 20) {
        runFrames(1);
        ++frames;
    }
    // One frame either way is allowed, because 0.1 s need not fall exactly on the sixth frame.
    EXPECT_NEAR(frames, 4, 1);
}

}  // namespace
}  // namespace glimmora::test
