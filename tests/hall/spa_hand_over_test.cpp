// The hall hands a customer over to the spa room and takes her back: the facial and the
// bubble-and-steam treatment played through from the hall's tools, the countdown and then her
// reward or her next request; a skip that leaves the hall's booking as it was; and a long play
// of menu-button exits that keeps one hall alive.
#include "hall/hall_play.h"
#include "rooms/spa_player.h"

namespace glimmora::testing {
namespace {

class SpaHandOver : public HallPlay {
  protected:
    // Opens halls of the level until the first customer to come in asks for `treatments`.
    int openAsking(int level, int treatments, uint64_t seed) {
        open(level, seed);
        for (int tries = 0; tries < 60; ++tries) {
            const int first = hall()["customerCount"].get<int>() - 1;
            if (count("treatmentsLeft", first) == treatments) return first;
            reopen(level);
        }
        ADD_FAILURE() << "no hall of level " << level << " whose first customer asks for "
                      << treatments;
        return 0;
    }
    // Seats her and drops tool k on her; the room is on stage when it returns.
    void sendToSpa(int i, int station, int tool) {
        waitForArrival(i);
        dragToStation(i, station);
        frames(20);
        ASSERT_TRUE(hall()["seatedFlag"][i].get<bool>());
        giveTool(tool, i);
        frames(1);
        ASSERT_EQ(state()["running"], "SpaView");
    }
    json countdown(int i) { return node(hall()["countdownLabel"][i]); }
    std::vector<json> tints(int i) const {
        std::vector<json> out;
        const json icons = child(figure(i), 13)["children"];
        for (const json& icon : icons) out.push_back(icon["color"]);
        return out;
    }
};

const json kWhite = json::parse("[255, 255, 255]");
const json kBlack = json::parse("[0, 0, 0]");

TEST_F(SpaHandOver, FacialFromTheHallsFirstToolBackToHerReward) {
    const int i = openAsking(1, 1, 7);
    const int look = count("look", i);
    sendToSpa(i, 1, 1);
    SpaPlayerOn spa(driver());
    EXPECT_EQ(spa.spa()["panelMode"], 0);
    EXPECT_EQ(spa.nodes("texture=Spa_Character" + std::to_string(look) + ".png").size(), 1u)
        << "her own face";
    spa.playFacial();
    spa.tapDone();
    ASSERT_EQ(state()["stack"], json::parse(R"(["Hall"])"));

    // Back in the hall where it stood: her treatment booked, the countdown from 9.
    EXPECT_EQ(hall()["customerCoins"][i], 30);
    EXPECT_EQ(hall()["treatmentsLeft"][i], 0);
    EXPECT_EQ(countdown(i)["text"], "00:09");
    run("wait 5");
    EXPECT_EQ(countdown(i)["text"], "00:04");
    EXPECT_EQ(child(figure(i), 25)["visible"], false);
    run("wait 5.05");
    EXPECT_EQ(child(figure(i), 25)["visible"], true) << "her reward, 10 s on";
    EXPECT_EQ(child(figure(i), 24)["text"], "30");
    tapReward(i);
    EXPECT_EQ(state()["globals"]["CountCoincollect"], 30);
    EXPECT_EQ(state()["store"]["CoinCollect"], 30);
}

TEST_F(SpaHandOver, SteamFromTheHallThenHerNextRequest) {
    const int i = openAsking(4, 2, 3);
    sendToSpa(i, 2, 2);
    EXPECT_EQ(state()["globals"]["WhichSpaLevel"], 2);
    SpaPlayerOn spa(driver());
    EXPECT_EQ(spa.spa()["panelMode"], 1);
    spa.playSteam();
    spa.tapDone();
    ASSERT_EQ(state()["stack"], json::parse(R"(["Hall"])"));

    EXPECT_EQ(hall()["customerCoins"][i], 30);
    EXPECT_EQ(hall()["treatmentsLeft"][i], 1);
    EXPECT_EQ(countdown(i)["text"], "00:09");
    EXPECT_EQ(tints(i), (std::vector<json>{kWhite, kBlack})) << "the facial is next";
    run("wait 9.9");
    EXPECT_EQ(child(figure(i), 11)["visible"], false) << "her patience still frozen";
    run("wait 0.2");
    EXPECT_EQ(child(figure(i), 11)["visible"], true) << "waiting for her next tool";
    EXPECT_EQ(child(figure(i), 13)["visible"], true);
    EXPECT_EQ(child(figure(i), 25)["visible"], false) << "no reward yet";

    // The next request takes her to the spa again, for the facial this time.
    giveTool(1, i);
    frames(1);
    ASSERT_EQ(state()["running"], "SpaView");
    EXPECT_EQ(spa.spa()["panelMode"], 0);
}

TEST_F(SpaHandOver, ASkipLeavesTheHallsBookingAsItWas) {
    const int i = openAsking(4, 1, 5);
    run("global CountCoincollect 4");
    sendToSpa(i, 1, 1);
    SpaPlayerOn spa(driver());
    const json skip = spa.node("texture=skipBtn.png");
    EXPECT_EQ(skip["pos"], json::parse("[690, 766]")) << "shown on level 4";
    const Pt at = SpaPlayer::centre(skip);
    spa.press(at);
    spa.lift(at);
    ASSERT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    EXPECT_EQ(state()["globals"]["CountCoincollect"], -6);

    EXPECT_EQ(hall()["customerCoins"][i], 30);
    EXPECT_EQ(hall()["levelCoins"], 30);
    EXPECT_EQ(hall()["treatmentsLeft"][i], 0);
    EXPECT_EQ(countdown(i)["text"], "00:09");
    run("wait 10.05");
    EXPECT_EQ(child(figure(i), 25)["visible"], true);
    EXPECT_EQ(child(figure(i), 24)["text"], "30");
}

TEST_F(SpaHandOver, TenExitsByTheMenuButtonKeepOneHall) {
    open(1, 7);
    for (int exit = 1; exit <= 10; ++exit) {
        SCOPED_TRACE(exit);
        const int i = hall()["customerCount"].get<int>() - 1;
        sendToSpa(i, 1, count("treatmentsLeft", i));
        ASSERT_EQ(state()["stack"], json::parse(R"(["Hall", "SpaView"])"));
        SpaPlayerOn spa(driver());
        const Pt menu = SpaPlayer::centre(spa.node("texture=Setting_menu.png layer=SpaView"));
        spa.press(menu);
        spa.lift(menu);
        run("wait 1.1");  // the fade into the new hall
        ASSERT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
        EXPECT_EQ(hall()["levelCoins"], 0) << "a new hall, from the level's start";
        hallStart_ = now();
    }
}

}  // namespace
}  // namespace glimmora::testing
