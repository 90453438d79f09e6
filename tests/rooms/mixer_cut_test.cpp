// The knife's cut: with the knife on the board, a move cuts when the finger is on the knife,
// below where the touch began and strictly between 60 and 100 units from it; any other swipe
// changes nothing and can be tried again. While a swipe is off the knife the controls stay
// away. The cut's burst goes off where the bowl waits, off the right edge.
#include "rooms/mixer_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class MixerCut : public MixerTest {
  public:
    // The room with the knife lying on the lemon, ready for the swipe.
    void openAtTheCut() {
        openOverHall(1, 4);
        mix.pourOil();
        mix.pourHoney();
        mix.layLemon();
        mix.placeKnife();
        ASSERT_EQ(room()["cutMode"], true);
        EXPECT_EQ(node("texture=knife.png")["pos"][1].get<float>(), 515.026f);
        EXPECT_EQ(swipeHand()["visible"], true);
    }
    json swipeHand() {
        for (const json& hand : nodes("texture=Indication_Hand.png"))
            if (hand["pos"][0].get<float>() == 427.927f) return hand;
        ADD_FAILURE() << "no swipe hand";
        return json::object();
    }
    bool skipShown() { return node("texture=skipBtn.png")["visible"] == true; }
};

struct Swipe {
    const char* name;
    Pt from, to;
};

TEST_F(MixerCut, SwipesOutsideTheWindowDoNothingAndTheCutCanBeTriedAgain) {
    const Pt k = kOnKnife;  // the knife spans x 404..474, y 395..635 on the board
    const Swipe misses[] = {
        {"exactly 60 down", k, {k.x, k.y - 60}},
        {"exactly 100 down", k, {k.x, k.y - 100}},
        {"110 down", k, {k.x, k.y - 110}},
        {"30 down", k, {k.x, k.y - 30}},
        {"80 up", {k.x, 500}, {k.x, 580}},
        {"80 down ending beside the knife", k, {520, k.y - 80}},
        {"80 down beside the knife", {520, k.y}, {520, k.y - 80}},
        {"80 sideways across the knife, no drop", {300, k.y}, {k.x, k.y}},
    };
    openAtTheCut();
    const double t = now();
    for (const Swipe& s : misses) {
        SCOPED_TRACE(s.name);
        mix.swipe(s.from, s.to);
        EXPECT_EQ(room()["cutMode"], true);
        EXPECT_EQ(room()["swipeStart"], json::array({s.from.x, s.from.y}));
    }
    wait(0.6);
    EXPECT_EQ(effectsPlayed("lemon cut 2.mp3", t), 0);
    EXPECT_EQ(node("texture=main_lemon.png")["visible"], true) << "the lemon on the board";
    EXPECT_EQ(node("texture=lemo_cuting.png")["visible"], false);

    // A good swipe after all those cuts.
    mix.swipe(k, {k.x, k.y - 80});
    EXPECT_EQ(room()["cutMode"], false);
    EXPECT_EQ(effectsPlayed("lemon cut 2.mp3", t), 1);
}

TEST_F(MixerCut, SwipesInsideTheWindowCut) {
    const Pt k = kOnKnife;
    const Swipe cuts[] = {
        {"61 down", k, {k.x, k.y - 61}},
        {"99 down", k, {k.x, k.y - 99}},
        {"80 down from beside the knife onto it", {560, 560}, {k.x, 480}},
    };
    for (const Swipe& s : cuts) {
        SCOPED_TRACE(s.name);
        restart({});
        openAtTheCut();
        mix.swipe(s.from, s.to);
        EXPECT_EQ(room()["cutMode"], false);
    }
}

TEST_F(MixerCut, TheCutTestsEveryMoveOfALongSwipe) {
    // A slow swipe passes through the window on its way down: the move at 80 cuts.
    openAtTheCut();
    press(kOnKnife);
    for (int dy = 20; dy <= 140; dy += 20) {
        move({kOnKnife.x, kOnKnife.y - static_cast<float>(dy)});
        EXPECT_EQ(room()["cutMode"], dy < 80) << dy;
    }
    lift({kOnKnife.x, kOnKnife.y - 140});
}

TEST_F(MixerCut, TheControlsShowOnlyWhileTheFingerIsOnTheKnife) {
    openAtTheCut();
    EXPECT_FALSE(skipShown()) << "the knife's drop leaves them away";
    press({600, 700});
    move({610, 700});
    EXPECT_FALSE(skipShown());
    move({kOnKnife.x, 700 + 10});  // onto the knife? no: above it
    EXPECT_FALSE(skipShown());
    move({kOnKnife.x, 620});  // on the knife, 80 below the start: but the start is off it
    EXPECT_EQ(room()["cutMode"], false) << "only the end point must be on the knife";
    EXPECT_TRUE(skipShown());
}

TEST_F(MixerCut, AMoveOnTheKnifeBringsTheControlsBackWithoutCutting) {
    openAtTheCut();
    press(kOnKnife);
    move({520, kOnKnife.y});
    EXPECT_FALSE(skipShown());
    EXPECT_EQ(node("class=Menu layer=MixerView")["pos"][0].get<double>(), 1e8);
    move({kOnKnife.x, kOnKnife.y - 10});
    EXPECT_TRUE(skipShown());
    EXPECT_EQ(node("class=Menu layer=MixerView")["pos"], json::array({70, 970}));
    move({520, kOnKnife.y});
    EXPECT_FALSE(skipShown());
    lift({520, kOnKnife.y});
    EXPECT_EQ(room()["cutMode"], true);
}

TEST_F(MixerCut, TheCutSqueezesTheLemonBringsTheBowlBackAndBurstsWhereTheBowlWaits) {
    openAtTheCut();
    const double t = now();
    mix.swipe(kOnKnife, {kOnKnife.x, kOnKnife.y - 80});
    ASSERT_EQ(room()["cutMode"], false);
    int parked = 0;
    for (const json& hand : nodes("texture=Indication_Hand.png"))
        parked += hand["pos"] == json::array({10000, 10000});
    EXPECT_EQ(parked, 5) << "the swipe hand with the four hands of the tools used";

    // The burst goes off at once where the bowl is: still off the right edge, at x 1200; its
    // sound plays all the same.
    frames(1);
    EXPECT_EQ(effectsPlayed("PARTICLE 1.mp3", t), 1);
    // Each step had its burst (a finished one leaves the layer): the cut's is the newest.
    EXPECT_EQ(effectsPlayed("PARTICLE 1.mp3"), 2) << "the pours' and the cut's";
    const json bursts = nodes("class=ParticleSystem layer=ParticleSetup");
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts.back()["pos"][0], 1200) << bursts.dump();
    EXPECT_EQ(bursts.back()["pos"][1].get<float>(), 444.137f);

    wait(0.6);
    EXPECT_EQ(node("texture=main_lemon.png")["visible"], false);
    EXPECT_EQ(node("texture=lemo_cuting.png")["visible"], true);
    EXPECT_EQ(node("texture=Lemon_indication.png")["visible"], false);
    wait(0.2);
    EXPECT_EQ(mix.held(4)["visible"], false) << "the knife went down and away";
    EXPECT_EQ(mix.held(4)["pos"][1], 320);
    // The squeeze: the hand and the juice from 2 s to 3 s, with its two sounds.
    wait(t + 2.3 - now());
    EXPECT_EQ(node("texture=mixer_lemon_drop.png")["opacity"], 255);
    EXPECT_EQ(effectsPlayed("lemon squeeze 1.mp3", t), 1);
    EXPECT_EQ(effectsPlayed("lemon drops.mp3", t), 1);
    EXPECT_EQ(node("texture=mixer_bowl_back.png")["pos"][0].get<float>(), 382.001f);
    EXPECT_LT(pos(node("texture=lemo_cuting.png")).x, 0) << "the cut halves left";
    bool squeezing = false;
    for (const char* frame : {"mixer_lemon_hand1.png", "mixer_lemon_hand2.png"})
        for (const json& hand : nodes(std::string("texture=") + frame))
            squeezing |= hand["visible"] == true;
    EXPECT_TRUE(squeezing);
    wait(0.8);
    EXPECT_EQ(node("texture=mixer_lemon_drop.png")["opacity"], 0);
    EXPECT_EQ(mix.opacity(5), 255);
}

}  // namespace
}  // namespace glimmora::testing
