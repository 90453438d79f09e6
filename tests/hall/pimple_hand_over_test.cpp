// The pimple treatment through the hall, by touch only: a customer who asks for all four
// treatments gets the pimple tool, the pimple room plays from the first tap on the pimple to
// Done, and the hall takes over again with the countdown and her next request.
#include <algorithm>
#include <string>
#include <vector>

#include "hall/hall_play.h"
#include "rooms/pimple_play.h"

namespace glimmora::testing {
namespace {

class PimpleHandOver : public HallPlay {
  protected:
    // Opens halls of level 10 until the first customer to come in asks for four treatments,
    // so that the pimple tool is the first she needs.
    int openAskingForFour() {
        open(10, 3);
        for (int tries = 0; tries < 60; ++tries) {
            const int first = hall()["customerCount"].get<int>() - 1;
            if (count("treatmentsLeft", first) == 4) return first;
            reopen(10);
        }
        ADD_FAILURE() << "no hall of level 10 whose first customer asks for four treatments";
        return -1;
    }
};

TEST_F(PimpleHandOver, FromThePimpleToDoneThenTheCountdownAndHerNextRequest) {
    const int i = openAskingForFour();
    ASSERT_GE(i, 0);
    waitForArrival(i);
    dragToStation(i, 3);
    frames(20);
    ASSERT_TRUE(hall()["seatedFlag"][i].get<bool>());
    const int look = hall()["look"][i].get<int>();

    giveTool(4, i);
    const double frozen = hall()["patience"][i].get<double>();
    frames(1);
    json s = state();
    ASSERT_EQ(s["stack"], json::parse(R"(["Hall", "PimpleView"])"));
    EXPECT_EQ(s["globals"]["SelectedCharacter"], look);
    EXPECT_EQ(s["globals"]["which_charecter"], look);
    EXPECT_EQ(s["globals"]["whichLevel"], 3);

    // The whole treatment, checking each hand-over from tool to tool on the way.
    PimplePlayer room(*driver_);
    room.playSteps(Step::Pimple, Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(room.tool(1)["opacity"], 255);
    EXPECT_EQ(room.tool(2)["opacity"], 254);
    for (Step step : {Step::Ointment, Step::Suction, Step::Spray, Step::Laser, Step::Germs}) {
        room.playSteps(step, static_cast<Step>(static_cast<int>(step) + 1));
        ASSERT_FALSE(HasFatalFailure()) << static_cast<int>(step);
    }
    EXPECT_EQ(room.room()["germsDone"], 3);
    room.wait(1.6);
    const std::vector<std::string> said = effectsSince(now() - 2.7);  // since the last pick
    EXPECT_NE(
        std::find(said.begin(), said.end(), "WOW MY PIMPLE IS GONE THANK YOU FOR THE HELP .mp3"),
        said.end());
    const json done = room.node("texture=Complete_DoneBtn.png");
    EXPECT_GT(done["bbox"][2].get<double>(), 0);  // the popup has grown
    room.tap(PimplePlayer::middle(done));
    frames(1);

    // Back in the same hall, which stood still under the room.
    s = state();
    ASSERT_EQ(s["stack"], json::parse(R"(["Hall"])"));
    const json h = hall();
    EXPECT_EQ(h["treatmentsLeft"][i], 3);
    EXPECT_EQ(h["customerCoins"][i], 30);
    EXPECT_EQ(h["levelCoins"], 30);
    EXPECT_EQ(h["patience"][i], frozen);
    bool decorated = false;  // the pimple tool left on her, not the panel's own
    const json tools = run("nodes texture=PanelTool_3.png shown=true layer=Hall")["nodes"];
    for (const json& n : tools) decorated = decorated || n["world"][1].get<double>() > 200;
    EXPECT_TRUE(decorated);
    const json label = node(h["countdownLabel"][i]);
    EXPECT_EQ(label["text"], "00:09");
    EXPECT_EQ(child(figure(i), 13)["visible"], false);

    run("wait 9.9");
    EXPECT_EQ(hall()["patience"][i], frozen);
    EXPECT_EQ(child(figure(i), 13)["visible"], false);
    run("wait 0.2");
    // Her next request: the mask (tool 3), with her patience running on from where it stood.
    EXPECT_EQ(child(figure(i), 13)["visible"], true);
    EXPECT_EQ(child(figure(i), 11)["visible"], true);
    const double resumed = hall()["patience"][i].get<double>();
    EXPECT_LT(resumed, frozen);
    EXPECT_GT(resumed, frozen - 1);
    EXPECT_EQ(count("treatmentsLeft", i), 3);
    EXPECT_EQ(s["store"]["CoinCollect"], 0);  // the coins come with her reward, later
}

}  // namespace
}  // namespace glimmora::testing
