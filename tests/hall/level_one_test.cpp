// Level 1 from the first customer's entry to her exit: the walk in, the seating, the tool, the
// room and back, the countdown, the reward and the walk out; and the same customer left to
// wait until her patience runs out.
#include <cmath>

#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class LevelOne : public HallPlay {
  protected:
    void SetUp() override { open(1, 7); }
    json run_nodes(const std::string& filters) const {
        return driver_->execute("nodes " + filters)["nodes"];
    }
    // The count of customers still to come, on the counter plate.
    std::string countText() const {
        for (const json& l : run_nodes("class=Label layer=Hall"))
            if (l["fontSize"] == 25) return l["text"];
        return "none";
    }
};

TEST_F(LevelOne, TheCustomerWalksInAtThreeSecondsAndSitsOnHerChair) {
    const int look = count("look", 0);
    ASSERT_GE(look, 1);
    ASSERT_LE(look, 4);
    EXPECT_EQ(figure(0)["skeleton"]["file"], "Standing_girl_" + std::to_string(look) + ".json");
    const char* prefixes[] = {"", "Sitting_girl_", "Girl_Side_", "Girl_Back_"};
    const char* animations[] = {"Walk_Step_2", "Idle_Happy_EB", "Walk_EB", "Walk"};
    EXPECT_EQ(figure(0)["animation"], animations[0]);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(pose(0, k)["skeleton"]["file"], prefixes[k] + std::to_string(look) + ".json");
        EXPECT_EQ(pose(0, k)["animation"], animations[k]);
        EXPECT_EQ(pose(0, k)["opacity"], 0);
    }

    EXPECT_EQ(countText(), "1");
    waitUntil(3 - kFrame);
    EXPECT_EQ(hall()["customersToCome"], 1);
    EXPECT_EQ(hall()["girlsInHall"], 0);
    waitUntil(3);
    EXPECT_EQ(hall()["customersToCome"], 0);
    EXPECT_EQ(hall()["girlsInHall"], 1);
    EXPECT_EQ(hall()["entryBusy"], true);
    EXPECT_EQ(countText(), "0");
    EXPECT_FALSE(figure(0)["visible"].get<bool>());  // she waits 0.4 s behind the door

    waitUntil(3.45);
    EXPECT_TRUE(figure(0)["shown"].get<bool>());
    EXPECT_EQ(figure(0)["opacity"], 255);  // walking down from the door, facing the player

    waitUntil(4.4);
    EXPECT_NEAR(pos(figure(0)).x, 131, 0.01);  // at the foot of the door
    EXPECT_NEAR(pos(figure(0)).y, 580, 0.01);
    EXPECT_EQ(figure(0)["opacity"], 0);
    EXPECT_EQ(pose(0, 2)["opacity"], 255);  // now sideways to her chair

    const Point spot{hall()["waitSpot"][0][0].get<double>(),
                     hall()["waitSpot"][0][1].get<double>()};
    const double arrival = 4.4 + spot.x * 0.004;
    waitUntil(arrival - 2 * kFrame);
    EXPECT_FALSE(arrived(0));
    EXPECT_EQ(child(figure(0), 11)["visible"], false);
    waitUntil(arrival + kFrame);
    EXPECT_TRUE(arrived(0));
    EXPECT_EQ(pose(0, 2)["opacity"], 0);
    EXPECT_EQ(pos(figure(0)).x, spot.x);
    EXPECT_EQ(pos(figure(0)).y, spot.y);
    for (int tag : {11, 12, 13}) EXPECT_EQ(child(figure(0), tag)["visible"], true) << tag;

    waitUntil(8.05);
    EXPECT_EQ(hall()["entryBusy"], false);  // the entry lock lasts 5 s
    EXPECT_EQ(hall()["customersToCome"], 0);
}

TEST_F(LevelOne, TheDoorSlidesOpenAndShutForHerEntry) {
    const Point home = pos(node(run_nodes("texture=Hall_dooor.png")[0]["id"]));
    EXPECT_EQ(home.x, 95);
    EXPECT_EQ(home.y, 930);
    waitUntil(3.5);
    EXPECT_NEAR(pos(node(run_nodes("texture=Hall_dooor.png")[0]["id"])).x, 95 - 300, 1e-3);
    waitUntil(4.0);
    EXPECT_NEAR(pos(node(run_nodes("texture=Hall_dooor.png")[0]["id"])).x, 95, 1e-3);
}

TEST_F(LevelOne, ServingHerFromEntryToExit) {
    waitForArrival(0);
    const int look = count("look", 0);
    double t = now();
    dragToStation(0, 1);
    json h = hall();
    EXPECT_EQ(h["seatedFlag"][0], true);
    EXPECT_EQ(h["stationOf"][0], 1);
    EXPECT_EQ(h["selectedGirl"], 0);
    EXPECT_EQ(figure(0)["z"], 4);
    EXPECT_LT(marker(1)["opacity"].get<int>(), 255);  // the station is taken
    EXPECT_TRUE(contains(effectsSince(t), "character put in chiar.mp3"));
    frames(18);
    EXPECT_EQ(pos(figure(0)).x, 633 - 15);
    EXPECT_EQ(pos(figure(0)).y, 488 - 100);
    EXPECT_EQ(child(figure(0), 11)["visible"], true);  // her patience runs on

    t = now();
    giveTool(1, 0);
    const double frozen = hall()["patience"][0].get<double>();
    EXPECT_GT(frozen, 0);
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])")) << "the push waits for a frame";
    frames(1);
    json s = state();
    EXPECT_EQ(s["stack"], json::parse(R"(["Hall", "SpaView"])"));
    EXPECT_EQ(s["globals"]["SelectedCharacter"], look);
    EXPECT_EQ(s["globals"]["WhichSpaLevel"], 1);
    EXPECT_TRUE(contains(effectsSince(t), "tool drag to character table.mp3"));

    run("wait 3");  // the room takes its time; the hall stands still under it
    pressDone();
    h = hall();
    EXPECT_EQ(h["levelCoins"], 30);
    EXPECT_EQ(h["customerCoins"][0], 30);
    EXPECT_EQ(h["treatmentsLeft"][0], 0);
    EXPECT_EQ(h["patience"][0], frozen);
    for (int tag : {11, 12, 13}) EXPECT_EQ(child(figure(0), tag)["visible"], false) << tag;
    EXPECT_EQ(pos(tool(1)).x, 395);  // back home at once
    EXPECT_EQ(pos(tool(1)).y, 55);

    const json hands = run_nodes("texture=Spa_Hand.png shown=true");
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_GT(hands[0]["actions"].get<int>(), 0);
    const json label = node(hall()["countdownLabel"][0]);
    EXPECT_EQ(label["text"], "00:09");
    for (int k = 8; k >= 0; --k) {
        run("wait 1");
        EXPECT_EQ(node(label["id"])["text"], "00:0" + std::to_string(k));
    }
    run("wait 0.55");
    EXPECT_EQ(node(label["id"])["visible"], true);
    run("wait 0.1");
    EXPECT_TRUE(node(label["id"]).is_null());  // gone 9.6 s after it was made
    EXPECT_EQ(child(figure(0), 25)["visible"], false);
    run("wait 0.4");
    const json me = figure(0);
    EXPECT_EQ(child(me, 25)["visible"], true);  // the reward, 10 s on
    EXPECT_EQ(child(me, 21)["visible"], true);
    EXPECT_EQ(child(me, 24)["text"], "30");
    EXPECT_EQ(child(me, 24)["visible"], true);
    EXPECT_TRUE(run_nodes("texture=Spa_Hand.png shown=true").empty());

    t = now();
    tapReward(0);
    s = state();
    EXPECT_EQ(s["globals"]["CountCoincollect"], 30);
    EXPECT_EQ(s["store"]["CoinCollect"], 30);
    EXPECT_EQ(child(figure(0), 25)["visible"], false);
    const auto sounds = effectsSince(t);
    EXPECT_TRUE(contains(sounds, "Tap Button.mp3"));
    EXPECT_TRUE(contains(sounds, "PARTICLE.mp3"));
    EXPECT_EQ(hall()["girlsInHall"], 0);  // her exit has started
    EXPECT_EQ(pose(0, 1)["opacity"], 0);
    run("wait 0.45");
    EXPECT_EQ(hall()["levelProgress"], 0);
    run("wait 0.15");
    EXPECT_EQ(hall()["levelProgress"], 100);

    // Out: 618 x 0.004 s to the wall, (712 - 388) x 0.008 s to the door, 1 s there.
    const double exitStart = t + kFrame;  // the tap's touch began in its first frame
    const double end = exitStart + 618 * 0.004 + (712 - 388) * 0.008 + 1;
    waitFor([&] { return now() >= end - 2 * kFrame; }, 10);
    EXPECT_EQ(hall()["customersLeft"], 1);
    EXPECT_EQ(hall()["levelOver"], false);
    run("frames 4");
    EXPECT_EQ(figure(0)["visible"], false);
    EXPECT_EQ(hall()["customersLeft"], 0);
    EXPECT_EQ(hall()["levelOver"], true);
}

TEST_F(LevelOne, LeftWaitingSheLeavesAfterFifteenSecondsOfHallTime) {
    waitForArrival(0);
    const double arrival = hallTime();
    waitUntil(arrival + 14.9);
    EXPECT_EQ(hall()["girlsInHall"], 1);
    EXPECT_NEAR(hall()["patience"][0].get<double>(), 100 * 0.1 / 15, 0.3);
    waitUntil(arrival + 15 + 2 * kFrame);
    EXPECT_EQ(hall()["girlsInHall"], 0);
    EXPECT_EQ(child(figure(0), 11)["visible"], false);
    EXPECT_EQ(hall()["customersLeft"], 1);
    EXPECT_EQ(hall()["levelOver"], false);
    // From her waiting spot the walk out is short: about 1 s up to the door.
    const double x = hall()["waitSpot"][0][0].get<double>();
    const double y = hall()["waitSpot"][0][1].get<double>();
    waitUntil(arrival + 15 + x * 0.004 + (712 - y) * 0.008 + 1 + 3 * kFrame);
    EXPECT_EQ(hall()["customersLeft"], 0);
    EXPECT_EQ(hall()["levelOver"], true);
    EXPECT_EQ(hall()["levelProgress"], 0);
    EXPECT_EQ(state()["globals"]["CountCoincollect"], 0);
}

}  // namespace
}  // namespace glimmora::testing
