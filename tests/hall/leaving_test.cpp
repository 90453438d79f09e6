// A hall left by the back key plays on through its 1 s fade (its customers walk, sit and run
// out of patience), but what it does then never reaches the game: a customer who sits down
// shows no first-play hint and sets no hint key, an exit calls nobody in, and a last exit
// ends no level and saves no stars. Each case is played once to find when the moment comes,
// then again from the start, leaving just before it.
#include <filesystem>
#include <functional>

#include "hall/hall_play.h"
#include "main/driver/driver_json.h"
#include "platform/director/transition.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

constexpr double kBefore = 0.4;  // the back key this long before the moment

class LeavingHall : public HallPlay {
  protected:
    // The game time at which `happened` first holds after `setUp` (a new game each time).
    double momentOf(const std::function<void()>& setUp, const std::function<bool()>& happened) {
        setUp();
        EXPECT_TRUE(waitFor(happened, 30)) << "the moment never came";
        const double t = now();
        // The second play starts from a fresh install again.
        driver_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            std::filesystem::remove_all(entry.path());
        return t;
    }
    // Plays `setUp` again, presses the back key kBefore ahead of `moment`, and returns the
    // leaving hall's fields near the end of its fade.
    json leaveBefore(const std::function<void()>& setUp, double moment) {
        setUp();
        const long n = std::lround((moment - kBefore - now()) * 60.0);
        EXPECT_GT(n, 0);
        if (n > 0) frames(static_cast<int>(n));
        EXPECT_EQ(hall()["keyBackEnabled"], true);
        run("back");
        frames(2);
        EXPECT_EQ(state()["transition"], true);
        frames(55);  // 0.95 s into the 1 s fade
        EXPECT_EQ(state()["transition"], true);
        json fields = leavingHall();
        run("wait 0.2");
        EXPECT_EQ(state()["running"], "LevelScreen");
        EXPECT_EQ(state()["transition"], false);
        return fields;
    }
    json leavingHall() {
        auto* fade =
            dynamic_cast<eng::TransitionFade*>(driver().engine().director().getRunningScene());
        if (!fade || !fade->outScene()) return json();
        return layersJson(*fade->outScene(), 0)["Hall"];
    }
    json stored(const std::string& key) {
        const json store = state()["store"];
        return store.contains(key) ? store[key] : json();
    }
};

TEST_F(LeavingHall, ACustomerSittingDownDuringTheFadeKeepsTheHintForNextTime) {
    const int first = 1;  // level 2's first customer
    auto setUp = [&] { open(2, 3); };
    const double sits = momentOf(setUp, [&] { return arrived(first); });
    const json leaving = leaveBefore(setUp, sits);
    ASSERT_TRUE(leaving.is_object());
    EXPECT_EQ(leaving["leaving"], true);
    // She sat down and her patience runs, as the player sees until the screen is dark.
    EXPECT_LT(leaving["patience"][first].get<double>(), 100);
    EXPECT_EQ(leaving["hintMode"], false);
    EXPECT_TRUE(stored("isHint2").is_null());
    // The next play of the level shows the hint.
    reopen(2);
    waitForArrival(first);
    EXPECT_EQ(hall()["hintMode"], true);
}

TEST_F(LeavingHall, AnExitDuringTheFadeCallsNobodyIn) {
    // Level 5, seed 2: the first customer held up for 4 s runs out of patience at 24.7 s, after
    // the 19 s entry's lock is over and before the next timed call at 26 s, so her exit would
    // call the last customer in.
    const int her = 3;
    auto setUp = [&] {
        open(5, 2);
        waitForArrival(her);
        waitUntil(8);
        const Point at = center(figure(her));
        const std::string p = std::to_string(at.x) + " " + std::to_string(at.y);
        run("down " + p);
        frames(1);
        run("wait 4");
        run("up " + p);
        frames(1);
    };
    int toCome = -1, afterExit = -1;
    double exitHallTime = 0;
    const double exits = momentOf(setUp, [&] {
        const json h = hall();
        const bool out = h["patience"][her].get<double>() <= 0.0;
        (out ? afterExit : toCome) = h["customersToCome"];
        exitHallTime = hallTime();
        return out;
    });
    ASSERT_EQ(toCome, 1);
    ASSERT_EQ(afterExit, 0) << "on stage, her exit calls the last one in";
    ASSERT_GT(exitHallTime, 24);

    const json leaving = leaveBefore(setUp, exits);
    ASSERT_TRUE(leaving.is_object());
    // She has started her walk out; nobody came in for her.
    EXPECT_EQ(leaving["girlsInHall"], 2);
    EXPECT_EQ(leaving["customersToCome"], 1);
    EXPECT_EQ(leaving["entryBusy"], false);
}

TEST_F(LeavingHall, TheLastExitDuringTheFadeEndsNoLevelAndSavesNothing) {
    auto setUp = [&] {
        open(1, 8);
        serveFully(0, 1);
        tapReward(0);
    };
    json won, stars;
    const double ends = momentOf(setUp, [&] {
        won = hall()["levelWon"];
        stars = stored("StarCount1");
        return hall()["levelOver"] == true;
    });
    ASSERT_EQ(won, true) << "on stage, her exit ends the level with a win";
    ASSERT_EQ(stars, 3);

    const json leaving = leaveBefore(setUp, ends);
    ASSERT_TRUE(leaving.is_object());
    EXPECT_EQ(leaving["customersLeft"], 0) << "she reached the door during the fade";
    EXPECT_EQ(leaving["levelOver"], false);
    EXPECT_EQ(leaving["resultLayer"], json::array({nullptr}));
    EXPECT_TRUE(stored("StarCount1").is_null());
    // The level map opened on a fresh install: only level 1 open, and so it stays.
    EXPECT_EQ(stored("EnableLevel"), 1);
    EXPECT_EQ(state()["layers"]["LevelScreen"]["unlocked"], 1);
}

}  // namespace
}  // namespace glimmora::testing
