// Who comes in, where she waits and when she is called: the tools on the panel, the waiting
// chairs of each kind of level, the callers and the entry lock, the walk out and the door.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kChairX[6] = {248, 344, 439, 532, 627, 721};
constexpr double kChairY[6] = {657, 656, 656, 657, 659, 656};

class Customers : public HallPlay {
  protected:
    // The waiting chair (1..6) customer i goes to: her spot is 70 below it.
    int chairOf(int i) const {
        const json spot = hall()["waitSpot"][i];
        for (int c = 0; c < 6; ++c)
            if (spot[0] == kChairX[c]) return c + 1;
        return 0;
    }
    int toCome() const { return hall()["customersToCome"].get<int>(); }
    // The count of customers still to come, on the counter plate.
    std::string countText() {
        const json labels = run("nodes class=Label layer=Hall")["nodes"];
        for (const json& l : labels)
            if (l["fontSize"] == 25) return l["text"];
        return "none";
    }
};

TEST_F(Customers, ThePanelShowsTheToolsOfTheLevel) {
    open(1);
    for (int level = 0; level <= 21; ++level) {
        SCOPED_TRACE(level);
        reopen(level);
        const int expected = level < 1 || level > 20 ? 0
                             : level <= 2            ? 1
                             : level <= 6            ? 2
                             : level <= 9            ? 3
                                                     : 4;
        EXPECT_EQ(hall()["toolCount"], expected);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(tool(k)["visible"], k <= expected) << "tool " << k;
    }
}

TEST_F(Customers, EachLevelHasItsCustomersAndTheirTreatments) {
    const int customers[] = {1, 2, 2, 3, 4, 4, 3, 4, 5, 6, 7, 9, 9, 10, 11, 12, 13, 15, 16, 18};
    open(1);
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        reopen(level);
        const json h = hall();
        EXPECT_EQ(h["customerCount"], customers[level - 1]);
        EXPECT_EQ(h["customersToCome"], customers[level - 1]);
        EXPECT_EQ(h["customersLeft"], customers[level - 1]);
        for (const json& t : h["treatmentsLeft"]) {
            if (level <= 2) {
                EXPECT_EQ(t, 1);
            }
            if (level == 3) {
                EXPECT_EQ(t, 2);
            }
            EXPECT_GE(t.get<int>(), 1);
            EXPECT_LE(t.get<int>(), h["toolCount"].get<int>());
        }
        for (const json& look : h["look"]) {
            EXPECT_GE(look.get<int>(), 1);
            EXPECT_LE(look.get<int>(), 4);
        }
    }
}

TEST_F(Customers, AnUnknownLevelHasNoCustomerAndNobodyEverComes) {
    open(0);
    EXPECT_EQ(hall()["customerCount"], 0);
    run("wait 40");
    EXPECT_EQ(hall()["girlsInHall"], 0);
    EXPECT_EQ(hall()["levelOver"], false);
    EXPECT_EQ(state()["running"], "Hall");
}

TEST_F(Customers, WaitingChairsFollowTheRuleOfTheLevel) {
    open(1, 11);
    std::set<int> level1;
    std::set<std::pair<int, int>> level2;
    std::set<int> starts;
    for (int round = 0; round < 40; ++round) {
        reopen(1);
        ASSERT_NE(chairOf(0), 0);
        level1.insert(chairOf(0));

        reopen(2);
        level2.insert({chairOf(0), chairOf(1)});

        reopen(20);
        const int n = hall()["customerCount"];
        starts.insert(chairOf(0));
        for (int i = 1; i < n; ++i) {
            const int before = chairOf(i - 1);
            const int expected = before == 4 ? 2 : before <= 3 ? before + 2 : 1;
            ASSERT_EQ(chairOf(i), expected) << "customer " << i << " after chair " << before;
        }
        EXPECT_EQ(hall()["waitSpot"][0][1].get<double>(), kChairY[chairOf(0) - 1] - 70);
    }
    EXPECT_EQ(level1, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(level2, (std::set<std::pair<int, int>>{{1, 3}, {2, 4}}));
    EXPECT_EQ(starts, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Customers, TheFirstThreeCallsComeAtThreeElevenAndNineteenSeconds) {
    open(12, 2);
    const int n = hall()["customerCount"];
    for (double t : {3.0, 11.0, 19.0}) {
        waitUntil(t - kFrame);
        const int before = toCome();
        waitUntil(t);
        EXPECT_EQ(toCome(), before - 1) << t;
        EXPECT_EQ(countText(), std::to_string(before - 1)) << t;
        // The one who comes in is the highest index left.
        EXPECT_EQ(toCome(), n - 1 - (t == 3.0 ? 0 : t == 11.0 ? 1 : 2));
    }
}

TEST_F(Customers, AnEntryStartedBySeatingMakesTheCallAtElevenWait) {
    open(5, 4);
    waitForArrival(3);
    waitUntil(9);
    dragToStation(3, 2);
    ASSERT_EQ(hall()["seatedFlag"][3], true);
    EXPECT_EQ(toCome(), 2);  // the seating called the next one in
    EXPECT_EQ(hall()["entryBusy"], true);
    waitUntil(11 + 2 * kFrame);
    EXPECT_EQ(toCome(), 2);  // locked out
    waitUntil(19 - kFrame);
    EXPECT_EQ(toCome(), 2);
    waitUntil(19 + kFrame);
    EXPECT_EQ(toCome(), 1);  // the next caller after the lock
}

TEST_F(Customers, GirlCheckerCallsOnlyWhileFewerThanThreeAreInTheHall) {
    open(12, 2);
    waitUntil(20 - kFrame);
    ASSERT_EQ(hall()["girlsInHall"], 3);
    const int before = toCome();
    waitUntil(20 + kFrame);
    EXPECT_EQ(toCome(), before) << "three in the hall";
    // The first customer runs out of patience; her exit finds the entry lock of 19 s still on.
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 2; }, 4));
    EXPECT_LT(hallTime(), 24);
    EXPECT_EQ(toCome(), before);
    waitUntil(26 - kFrame);
    EXPECT_EQ(hall()["girlsInHall"], 2);
    EXPECT_EQ(toCome(), before);
    waitUntil(26 + kFrame);
    EXPECT_EQ(toCome(), before - 1);
}

// An exit that starts while no entry is under way calls the next customer in at once, before
// the next timed call.
TEST_F(Customers, AnExitCallsTheNextCustomerIn) {
    open(4, 5);
    // Her first call at 3 s; a near chair and one treatment bring her reward before 19 s.
    for (int tries = 0; tries < 60; ++tries) {
        if (count("treatmentsLeft", 2) == 1 && hall()["waitSpot"][2][0].get<double>() <= 439) break;
        reopen(4);
    }
    ASSERT_EQ(count("treatmentsLeft", 2), 1);
    waitForArrival(2);
    dragToStation(2, 1);
    frames(20);
    ASSERT_EQ(hall()["seatedFlag"][2], true);
    ASSERT_LT(hallTime(), 8);
    EXPECT_EQ(toCome(), 2) << "the seating found the entry lock of 3 s still on";
    giveTool(1, 2);
    const double before = now();
    frames(1);
    pressDone();
    hallStart_ += now() - before - kFrame;  // the hall stood still under the room
    run("wait 10.05");
    EXPECT_EQ(toCome(), 1) << "the call at 11 s";
    ASSERT_EQ(child(figure(2), 25)["visible"], true);
    ASSERT_GT(hallTime(), 16);  // the lock of the entry at 11 s is over
    ASSERT_LT(hallTime(), 19);
    tapReward(2);
    EXPECT_EQ(toCome(), 0);
    EXPECT_EQ(countText(), "0");
    EXPECT_EQ(hall()["entryBusy"], true);
    EXPECT_EQ(hall()["girlsInHall"], 2);  // one walking out, one coming in
}

// The walk out: sideways to the wall (x x 0.004 s), up to the door ((712 - y) x 0.008 s), a
// second there; her poses change at the corners.
TEST_F(Customers, TheWalkOutTakesItsTimeFromWhereSheStands) {
    struct Case {
        const char* name;
        bool served;  // at front station 4, leaving when her reward is tapped
    };
    for (const Case c : {Case{"FromHerWaitingSpot", false}, Case{"FromAFrontStation", true}}) {
        SCOPED_TRACE(c.name);
        open(1, 9);
        Point from{};  // where she stands when she starts to leave
        if (c.served) {
            serveFully(0, 4);
            from = pos(figure(0));
            tapReward(0);
        } else {
            waitForArrival(0);
            from = pos(figure(0));
            ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 16));
        }
        // Her exit started in the frame that ended at `start`: the tap's first frame, or the
        // frame after which her patience was seen gone.
        const double start = c.served ? now() - kFrame : now();
        const double across = from.x * 0.004;
        const double up = (712 - from.y) * 0.008;
        EXPECT_NEAR(up, c.served ? 4.37 : 1.0, 0.05);
        EXPECT_EQ(pose(0, 2)["scale"][0], -1);  // the side pose faces left now
        EXPECT_EQ(pose(0, 2)["opacity"], 255);
        EXPECT_EQ(pose(0, 1)["opacity"], 0);
        // The first frame past each corner: at most a frame into the next leg.
        waitFor([&] { return now() >= start + across - 1e-9; }, 5);
        EXPECT_NEAR(pos(figure(0)).x, 80, 1);
        EXPECT_NEAR(pos(figure(0)).y, from.y - 10, 2);
        EXPECT_EQ(pose(0, 3)["opacity"], 255);  // her back to the player
        EXPECT_EQ(pose(0, 2)["opacity"], 0);
        waitFor([&] { return now() >= start + across + up - 1e-9; }, 5);
        EXPECT_NEAR(pos(figure(0)).x, 131, 0.01);
        EXPECT_NEAR(pos(figure(0)).y, 690, 0.01);
        EXPECT_EQ(figure(0)["visible"], true);
        EXPECT_EQ(hall()["customersLeft"], 1);
        run("wait 1");
        frames(1);
        EXPECT_EQ(figure(0)["visible"], false);
        EXPECT_EQ(hall()["customersLeft"], 0);
    }
}

TEST_F(Customers, TheDoorOpensJustBeforeSheReachesIt) {
    open(1, 9);
    waitForArrival(0);
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 16));
    const double start = now();
    const Point from = pos(figure(0));
    const double reach = from.x * 0.004 + (712 - from.y) * 0.008;
    auto doorX = [&] { return pos(run("nodes texture=Hall_dooor.png")["nodes"][0]).x; };
    waitFor([&] { return now() >= start + reach - 0.2 - kFrame / 2; }, 5);
    EXPECT_EQ(doorX(), 95);
    // Within a frame of the slide (600 units a second).
    run("wait 0.5");
    EXPECT_NEAR(doorX(), 95 - 300, 10.5);
    run("wait 0.5");
    EXPECT_NEAR(doorX(), 95, 10.5);
}

// Two customers on one waiting chair leave 0.25 s apart: their door slides overlap, and the
// door still ends where it belongs.
TEST_F(Customers, OverlappingDoorSlidesLeaveTheDoorShut) {
    open(4, 1);
    for (int tries = 0; tries < 60 && !(hall()["waitSpot"][0] == hall()["waitSpot"][2]); ++tries)
        reopen(4);
    ASSERT_EQ(hall()["waitSpot"][0], hall()["waitSpot"][2]);
    // Hold the first one (index 2) so that her patience runs out just after the last one's.
    waitForArrival(2);
    run("wait 2");
    const Point her = center(figure(2));
    run("down " + std::to_string(her.x) + " " + std::to_string(her.y));
    frames(1);
    ASSERT_EQ(hall()["selectedGirl"], 3);
    const double left = hall()["patience"][2].get<double>() * 0.15;
    waitForArrival(0);
    const double lastExit = now() + 15;
    run("wait " + std::to_string(lastExit + 0.25 - left - 0.3 - now()));
    run("up " + std::to_string(her.x) + " " + std::to_string(her.y));
    frames(1);
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 20));
    bool opened = false;
    for (int f = 0; f < 6 * 60; ++f) {
        frames(1);
        opened = opened || pos(run("nodes texture=Hall_dooor.png")["nodes"][0]).x < 0;
    }
    EXPECT_TRUE(opened);
    const Point door = pos(run("nodes texture=Hall_dooor.png")["nodes"][0]);
    EXPECT_EQ(door.x, 95);
    EXPECT_EQ(door.y, 930);
}

// Two customers on one waiting chair overlap; a touch there picks up the higher index.
TEST_F(Customers, PickingUpFromAPileTakesTheHighestIndex) {
    open(4, 1);
    for (int tries = 0; tries < 60 && !(hall()["waitSpot"][0] == hall()["waitSpot"][2]); ++tries)
        reopen(4);
    ASSERT_EQ(hall()["waitSpot"][0], hall()["waitSpot"][2]);
    // Customer 2 came first; holding her keeps her patience until customer 0 sits beside her.
    waitForArrival(2);
    const Point her = center(figure(2));
    const std::string at = std::to_string(her.x) + " " + std::to_string(her.y);
    run("down " + at);
    frames(1);
    waitForArrival(0);
    run("up " + at);
    run("wait 0.4");
    ASSERT_EQ(hall()["selectedGirl"], 0);
    EXPECT_EQ(figure(0)["pos"], figure(2)["pos"]);
    run("down " + at);
    frames(1);
    EXPECT_EQ(hall()["selectedGirl"], 3);
    run("up " + at);
    frames(1);
}

TEST_F(Customers, TheFirstPlayOfALevelShowsTheHintOnce) {
    open(2, 3);
    auto hand = [&] { return run("nodes texture=Indication_Hand.png")["nodes"][0]; };
    const int first = 1;
    EXPECT_EQ(state()["store"].contains("isHint2"), false);
    waitForArrival(first);
    EXPECT_EQ(state()["store"]["isHint2"], 1);
    EXPECT_EQ(hall()["hintMode"], true);
    // Flushed at once: the data folder as the player would leave it if she quit right here.
    TempFolder quitHere;
    std::filesystem::copy(folder_.path(), quitHere.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const Point from = pos(figure(first));
    // The hand points from her to station 1; its picture stands 50 to the right.
    EXPECT_EQ(hand()["opacity"], 255);
    EXPECT_NEAR(pos(hand()).x, from.x + 50, 10);
    run("wait 0.5");
    EXPECT_NEAR(pos(hand()).x, (from.x + 633) / 2 + 50, 10);
    EXPECT_NEAR(pos(hand()).y, (from.y + 488) / 2, 10);

    dragToStation(first, 5);
    // Picked up, the hint hid; seated, it shows the tool she needs onto her station.
    EXPECT_EQ(hand()["opacity"], 255);
    EXPECT_NEAR(pos(hand()).x, 395 + 50, 1);
    EXPECT_NEAR(pos(hand()).y, 55, 1);
    run("wait 0.3");  // touch rests for 0.3 s after a drop
    run("down 395 55");
    frames(1);
    EXPECT_EQ(hand()["opacity"], 0);
    run("up 395 55");
    frames(1);

    reopen(2);  // the level again: the key is set, no hint
    waitForArrival(first);
    EXPECT_EQ(hall()["hintMode"], false);
    EXPECT_EQ(hand()["opacity"], 0);

    driver_.reset();  // one game at a time
    driver_ = std::make_unique<Driver>(optionsIn(quitHere));
    EXPECT_EQ(state()["store"]["isHint2"], 1);
    reopen(2);
    waitForArrival(first);
    EXPECT_EQ(hall()["hintMode"], false);
}

TEST_F(Customers, PickingUpFreezesHerPatienceAndDroppingHerAwayLetsHerWalkBack) {
    open(1, 6);
    waitForArrival(0);
    const Point spot = pos(figure(0));
    run("wait 3");
    const Point her = center(figure(0));
    run("down " + std::to_string(her.x) + " " + std::to_string(her.y));
    frames(1);
    EXPECT_EQ(figure(0)["z"], 11);
    const double held = hall()["patience"][0].get<double>();
    run("move 100 900");
    frames(1);
    EXPECT_EQ(pos(figure(0)).x, 100);
    run("wait 2");
    EXPECT_EQ(hall()["patience"][0], held);
    run("up 100 900");
    frames(1);
    EXPECT_EQ(hall()["touchEnabled"], false);  // for 0.3 s
    EXPECT_EQ(figure(0)["z"], 1);
    run("frames 18");
    EXPECT_EQ(hall()["touchEnabled"], true);
    EXPECT_EQ(pos(figure(0)).x, spot.x);
    EXPECT_EQ(pos(figure(0)).y, spot.y);
    EXPECT_EQ(hall()["patience"][0], held);
    run("wait 1");
    EXPECT_NEAR(hall()["patience"][0].get<double>(), held - 100.0 / 15, 0.5);
}

// Her patience is one budget for the whole visit: 15 s of running time, whatever the pauses.
TEST_F(Customers, TwoPickUpsKeepOneContinuousPatienceBudget) {
    open(1, 6);
    waitForArrival(0);
    double running = 0;  // seconds her patience has run
    double since = now();
    for (int pickUp = 0; pickUp < 2; ++pickUp) {
        run("wait 3");
        const Point her = center(figure(0));
        run("down " + std::to_string(her.x) + " " + std::to_string(her.y));
        frames(1);  // picked up in this frame
        running += now() - kFrame - since;
        run("wait 2");
        run("up " + std::to_string(her.x) + " " + std::to_string(her.y));
        frames(1);
        run("frames 18");  // walks back, then her patience resumes
        since = now();
        EXPECT_NEAR(hall()["patience"][0].get<double>(), 100 * (1 - running / 15), 0.2);
    }
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, 15));
    running += now() - kFrame - since;
    EXPECT_NEAR(running, 15, 3 * kFrame);
}

}  // namespace
}  // namespace glimmora::testing
