// Each command reaches the game the way the platform would: lifecycle, Java callbacks, the
// store, globals, the back key, the frame clock.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "driver_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// The log must come from a command that lists "java": operator[] on a const json cannot add a
// missing key.
bool hasJavaCall(const json& log, const std::string& method) {
    for (const json& call : log["java"])
        if (call["method"] == method) return true;
    return false;
}

// Each case gets its own folder and driver, so no stored key or running scene carries over to the
// next. The check sees the final state and the part of the log that starts when the case's
// commands do.
TEST(Commands, ReachTheGame) {
    struct Case {
        const char* commands;  // run after the splash has run for a second
        std::function<void(const json& state, const json& log)> check;
    };
    const Case cases[] = {
        {"global CountCoincollect 5",
         [](const json& s, const json&) { EXPECT_EQ(s["globals"]["CountCoincollect"], 5); }},
        {"global isMainScreen true",
         [](const json& s, const json&) { EXPECT_EQ(s["globals"]["isMainScreen"], true); }},
        {"store-set Probe float 0.5\nstore-set Count int -3\nstore-set Flag bool 1",
         [](const json& s, const json&) {
             // 0.5 has an exact binary form, so going through a float does not upset the
             // comparison.
             EXPECT_EQ(s["store"]["Probe"], 0.5);
             EXPECT_EQ(s["store"]["Count"], -3);
             // The command gave 1; a bool key reads it as true.
             EXPECT_EQ(s["store"]["Flag"], true);
         }},
        {"java isAdColonyAdAvailable",
         [](const json& s, const json& log) {
             EXPECT_EQ(s["store"]["isAdColonyAdAvailable"], true);
             // ASSERT here leaves only this lambda, which is enough to keep the next line from
             // indexing an empty list.
             ASSERT_EQ(log["boxes"].size(), 1u);
             EXPECT_EQ(log["boxes"][0]["title"], "AdColony ad Available");
         }},
        {"java isAdColonyAdAvailable\njava AdColonyVideoShown",
         [](const json& s, const json& log) {
             // The second callback takes back the flag the first one set and adds its own box
             // after the first, hence index 1.
             EXPECT_EQ(s["store"]["isAdColonyAdAvailable"], false);
             ASSERT_EQ(log["boxes"].size(), 2u);
             EXPECT_EQ(log["boxes"][1]["text"], "AdColony Video Compelte");
         }},
        {"back\nframes 1",
         [](const json& s, const json& log) {
             // The back key is handled in a frame; the case below sends it without one and must
             // not find this call.
             EXPECT_TRUE(hasJavaCall(log, "getInstance")) << log["java"].dump();
             EXPECT_EQ(s["running"], "SplashActivity");
             // The desktop Java side says what the exit flow does; the driver keeps running.
             bool said = false;
             for (const json& line : log["log"])
                 said =
                     said || line["text"].get<std::string>().find("exit flow") != std::string::npos;
             EXPECT_TRUE(said) << log["log"].dump();
         }},
        {"back",  // queued only: no frame ran yet
         [](const json&, const json& log) { EXPECT_FALSE(hasJavaCall(log, "getInstance")); }},
        {"background\nwait 1",
         [](const json& s, const json& log) {
             // Still the 60 frames of the opening second: the second spent in the background adds
             // none.
             EXPECT_EQ(s["frame"], 60);
             ASSERT_FALSE(log["sounds"].empty());
             EXPECT_EQ(log["sounds"].back()["op"], "pause-music");
         }},
        {"background\nwait 1\nforeground\nwait 1",
         [](const json& s, const json& log) {
             // 60 before the pause, none during it and 60 after the return.
             EXPECT_EQ(s["frame"], 120);
             EXPECT_EQ(log["sounds"].back()["op"], "resume-music");
         }},
        {"surface-recreated",
         [](const json& s, const json& log) {
             ASSERT_EQ(log["notifications"].size(), 1u);
             EXPECT_EQ(log["notifications"][0]["name"], "event_come_to_foreground");
             EXPECT_EQ(s["running"], "SplashActivity");
         }},
        {"drag 700 900 398 177 0.25\nframes 1",
         [](const json& s, const json&) {
             // The opening second gives 60 frames, the drag 17 (0.25 s at 60 a second is 15, and
             // two more) and "frames 1" the last, 78 in all.
             EXPECT_EQ(s["frame"], 60 + 17 + 1);
             EXPECT_EQ(s["running"], "Main_screen");  // only where the touch ends counts
         }},
        {"down 398 177\nframes 1\nmove 300 300\nframes 1\nup 398 177\nframes 2",
         [](const json& s, const json&) { EXPECT_EQ(s["running"], "Main_screen"); }},
        {"down 398 177\nframes 1\nup 100 900\nframes 2",
         [](const json& s, const json&) { EXPECT_EQ(s["running"], "SplashActivity"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        TempFolder folder;
        Driver driver(optionsIn(folder));
        ok(driver, "wait 1");
        // Taken after the opening second, so that the log asked for below leaves out the launch's
        // events and the sizes the checks expect, such as one box, count only what the case
        // caused.
        const double since = driver.state()["time"];
        std::istringstream lines(c.commands);
        // A case may hold several commands, one to a line; each must succeed.
        for (std::string line; std::getline(lines, line);) ok(driver, line);
        c.check(driver.state(), ok(driver, "log " + std::to_string(since)));
    }
}

TEST(Commands, ASecondFingerLeavesTheFirstAsTheTouchPointOfEveryMove) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    ok(driver, "wait 1");
    // Reads the point from the layer's own fields in the state, so a frame has to run after a
    // touch command before the new point shows.
    auto touchPoint = [&] {
        return driver.state()["layers"]["SplashActivity"]["touchPoint"].get<std::vector<float>>();
    };
    ok(driver, "down 100 900 0");
    ok(driver, "frames 1");
    ok(driver, "down 600 800 1");
    ok(driver, "frames 1");
    EXPECT_EQ(touchPoint(), (std::vector<float>{600, 800}));  // the set of the second finger
    // Only the second finger moves: the move's set still begins with the first.
    ok(driver, "move 650 800 1");
    ok(driver, "frames 1");
    EXPECT_EQ(touchPoint(), (std::vector<float>{100, 900}));
    // Both moves wait for the same frame. The result is the first finger's 120, whichever finger's
    // command came first.
    ok(driver, "move 660 800 1");
    ok(driver, "move 120 900 0");
    ok(driver, "frames 1");
    EXPECT_EQ(touchPoint(), (std::vector<float>{120, 900}));
    // With the second finger lifted, the first is still down and its moves still count.
    ok(driver, "up 660 800 1");
    ok(driver, "frames 1");
    ok(driver, "move 130 900 0");
    ok(driver, "frames 1");
    EXPECT_EQ(touchPoint(), (std::vector<float>{130, 900}));
    // Lifted far from the play button at 398,177, so the splash must still be running.
    ok(driver, "up 130 900 0");
    ok(driver, "frames 1");
    EXPECT_EQ(driver.state()["running"], "SplashActivity");
}

// The boxes appear at about 1 s and 2 s of game time, so a limit of 1.5 falls between them and
// keeps just the second.
TEST(Commands, LogSinceKeepsOnlyLaterEvents) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    ok(driver, "wait 1");
    ok(driver, "java isAdColonyAdAvailable");
    ok(driver, "wait 1");
    ok(driver, "java AdColonyVideoShown");
    // Without a time the command returns the whole log.
    EXPECT_EQ(ok(driver, "log")["boxes"].size(), 2u);
    const json later = ok(driver, "log 1.5")["boxes"];
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["title"], "AdColony Video Compelte");
    EXPECT_GE(later[0]["t"].get<double>(), 1.5);
    // A time later than every event is no error: the command succeeds and lists nothing.
    EXPECT_TRUE(ok(driver, "log 1000")["java"].empty());
}

}  // namespace
}  // namespace glimmora::testing
