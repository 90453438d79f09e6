// Stations, rewards and the level progress: when a station is free again, which station a
// drop takes, rewards collected together, and the step each collection moves the bar.
#include <algorithm>
#include <cmath>

#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Rewards : public HallPlay {
  protected:
    std::string at(Point p) const { return std::to_string(p.x) + " " + std::to_string(p.y); }
    // Drags customer i so that her feet end at p.
    void dragTo(int i, Point p) { run("drag " + at(center(figure(i))) + " " + at(p) + " 0.3"); }
    // Gives the tool and presses Done in the room; returns how long the hall stood still
    // under the room (every frame but the last, in which the hall is back on stage).
    double treat(int i, int tool) {
        giveTool(tool, i);
        const double before = now();
        frames(1);
        pressDone();
        return now() - before - kFrame;
    }
    double progress() const { return hall()["levelProgress"].get<double>(); }
};

// Seating takes a station for 15.3 s whoever sits there; then a second customer can be seated
// on top of the first, and one touch collects both their rewards.
TEST_F(Rewards, AStationIsFreeAgainAfterFifteenPointThreeSecondsEvenIfSheStillSitsThere) {
    open(2, 4);
    waitForArrival(1);
    waitUntil(9);
    dragToStation(1, 1);
    ASSERT_EQ(hall()["stationOf"][1], 1);
    const double seatedAt = hallTime();
    run("wait 0.5");
    // The hall stands still under the room: its 15.3 s end that much later in game time.
    const double stood = treat(1, 1);
    const double freeAt = seatedAt + 15.3 + stood;
    waitForArrival(0);
    // Before the 15.3 s are up she is turned away and walks back.
    waitUntil(freeAt - 60 * kFrame);
    EXPECT_LT(marker(1)["opacity"].get<int>(), 255);
    dragToStation(0, 1);
    EXPECT_EQ(hall()["seatedFlag"][0], false);
    waitUntil(freeAt - 2 * kFrame);
    EXPECT_LT(marker(1)["opacity"].get<int>(), 255);
    waitUntil(freeAt + kFrame);
    EXPECT_EQ(marker(1)["opacity"], 255);
    EXPECT_EQ(hall()["seatedFlag"][1], true);  // the first one still sits there
    dragToStation(0, 1);
    EXPECT_EQ(hall()["stationOf"][0], 1);
    frames(20);
    EXPECT_EQ(figure(0)["pos"], figure(1)["pos"]);  // on top of her
    treat(0, 1);
    run("wait 10.05");
    ASSERT_EQ(child(figure(0), 25)["visible"], true);
    ASSERT_EQ(child(figure(1), 25)["visible"], true);

    tapReward(0);
    EXPECT_EQ(state()["store"]["CoinCollect"], 60);
    EXPECT_EQ(child(figure(1), 25)["visible"], false);
    EXPECT_EQ(hall()["girlsInHall"], 0);  // both are leaving
    run("wait 0.45");
    EXPECT_EQ(progress(), 0);
    run("wait 0.2");
    EXPECT_EQ(progress(), 100);  // two steps of 50
}

// The last treatment fades the marker from 0 again, over 10 s: the station is free when the
// later of the two fades ends.
TEST_F(Rewards, TheLastTreatmentKeepsTheStationTakenForItsTenSeconds) {
    struct Case {
        const char* name;
        double toolAfter;  // seconds between the seating and tool 1
        bool treatmentFadeLast;
    };
    const Case cases[] = {
        {"SeatingFadeEndsLast", 0.5, false},
        {"TreatmentFadeEndsLast", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(1, 4);
        waitForArrival(0);
        dragToStation(0, 3);
        ASSERT_EQ(hall()["stationOf"][0], 3);
        const double seatedAt = hallTime();
        waitUntil(seatedAt + c.toolAfter);
        giveTool(1, 0);
        const double toolAt = hallTime();  // let go in the drag's last frame
        const double before = now();
        frames(1);
        pressDone();
        hallStart_ += now() - before - kFrame;  // the hall stood still under the room
        const double freeAt = std::max(seatedAt + 15.3, toolAt + 10);
        EXPECT_EQ(freeAt == toolAt + 10, c.treatmentFadeLast);
        waitUntil(freeAt - 2 * kFrame);
        EXPECT_LT(marker(3)["opacity"].get<int>(), 255);
        waitUntil(freeAt + kFrame);
        EXPECT_EQ(marker(3)["opacity"], 255);
    }
}

// The coins fly off as a burst from the finger to the coin box.
TEST_F(Rewards, TheCollectionBurstFliesToTheCoinBox) {
    open(1, 4);
    serveFully(0, 1);
    EXPECT_TRUE(run("nodes class=ParticleSystem layer=Hall")["nodes"].empty());
    const Point p = center(child(figure(0), 25));
    run("down " + at(p));
    frames(1);
    const json bursts = run("nodes class=ParticleSystem layer=Hall")["nodes"];
    ASSERT_EQ(bursts.size(), 1u);
    const json& burst = bursts[0];
    EXPECT_EQ(burst["z"], 13);
    // A frame at most into its half-second flight.
    const double step = std::hypot(614 - p.x, 940 - p.y) / 30 + 0.5;
    EXPECT_NEAR(burst["world"][0].get<double>(), p.x, step);
    EXPECT_NEAR(burst["world"][1].get<double>(), p.y, step);
    run("up " + at(p));
    run("wait 0.5");
    const json landed = node(burst["id"]);
    EXPECT_EQ(landed["world"], json::parse("[614, 940]"));
}

TEST_F(Rewards, TwoTapsLessThanHalfASecondApartAddTwoSteps) {
    open(2, 4);
    waitForArrival(1);
    waitUntil(9);
    dragToStation(1, 1);
    run("wait 0.5");
    treat(1, 1);
    waitForArrival(0);
    run("wait 0.3");
    dragToStation(0, 2);
    run("wait 0.5");
    treat(0, 1);
    run("wait 10.05");
    const double first = now();
    tapReward(1);
    run("wait 0.2");
    tapReward(0);
    // The taps' touches begin 1 and 15 frames after `first`; each step waits 0.5 s and runs
    // 0.1 s. Half a frame off each target keeps the test clear of how the sums round.
    waitFor([&] { return now() >= first + 0.5 + 0.1 + kFrame - kFrame / 2; }, 1);
    EXPECT_NEAR(progress(), 50, 1e-3);
    waitFor([&] { return now() >= first + 0.7 + 0.1 + 3 * kFrame - kFrame / 2; }, 1);
    EXPECT_NEAR(progress(), 100, 1e-3);
}

TEST_F(Rewards, ADropOverTwoFreeStationsTakesTheLowerNumberedOne) {
    struct Case {
        const char* name;
        Point feet;          // where her feet are let go: her box covers two markers
        bool firstTaken;     // station `lower` is taken by another customer first
        int lower, station;  // the lower-numbered of the two, the one she gets
    };
    const Case cases[] = {
        {"StationsOneAndFour", {633, 260}, false, 1, 1},
        {"StationsTwoAndFive", {395, 268}, false, 2, 2},
        {"StationsThreeAndSix", {184, 268}, false, 3, 3},
        {"OneTakenSoFour", {633, 260}, true, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(2, 4);
        waitForArrival(1);
        waitUntil(9);
        int who = 1;
        if (c.firstTaken) {
            dragToStation(1, c.lower);
            waitForArrival(0);
            run("wait 0.3");
            who = 0;
        }
        dragTo(who, c.feet);
        EXPECT_EQ(hall()["stationOf"][who], c.station);
    }
}

// The bar moves 0.5 s after each collection by 100 / customers, rounded down.
struct StepCase {
    int level, step;
};

class ProgressStep : public Rewards, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ProgressStep, EachCollectionRaisesTheBarByOneStep) {
    const StepCase c = GetParam();
    open(c.level, 2);
    const int first = hall()["customerCount"].get<int>() - 1;
    serveFully(first, 4);
    tapReward(first);
    run("wait 0.45");
    EXPECT_EQ(progress(), 0);
    run("wait 0.2");
    EXPECT_EQ(progress(), c.step);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressStep,
                         ::testing::Values(StepCase{1, 100}, StepCase{2, 50}, StepCase{4, 33},
                                           StepCase{5, 25}, StepCase{9, 20}, StepCase{10, 16},
                                           StepCase{11, 14}, StepCase{12, 11}, StepCase{14, 10},
                                           StepCase{15, 9}, StepCase{16, 8}, StepCase{17, 7},
                                           StepCase{18, 6}, StepCase{19, 6}, StepCase{20, 5}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(Rewards, AnUncollectedRewardKeepsHerAndTheLevelOpen) {
    open(1, 4);
    serveFully(0, 1);
    run("wait 60");
    EXPECT_EQ(hall()["girlsInHall"], 1);
    EXPECT_EQ(hall()["levelOver"], false);
    EXPECT_EQ(child(figure(0), 25)["visible"], true);
}

TEST_F(Rewards, ATapBesideTheRewardCollectsNothing) {
    open(1, 4);
    serveFully(0, 1);
    const Point icon = center(child(figure(0), 25));
    // The probe reaches 35 to either side and 25 up and down around the finger.
    run("tap " + at({icon.x + 40, icon.y}));
    EXPECT_EQ(child(figure(0), 25)["visible"], true);
    run("tap " + at({icon.x, icon.y - 30}));
    EXPECT_EQ(child(figure(0), 25)["visible"], true);
    run("tap " + at({icon.x + 30, icon.y + 20}));
    EXPECT_EQ(child(figure(0), 25)["visible"], false);
    EXPECT_EQ(state()["store"]["CoinCollect"], 30);
}

}  // namespace
}  // namespace glimmora::testing
