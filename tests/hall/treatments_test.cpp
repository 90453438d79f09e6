// Customers who ask for more than one treatment: the order of the tools, the request icons and
// their tints, the spa room's two treatments, the patience that resumes between treatments;
// and where a tool counts as dropped.
#include "hall/hall_play.h"
#include "rooms/mixer_player.h"

namespace glimmora::testing {
namespace {

class Treatments : public HallPlay {
  protected:
    // Opens halls of the level until the first customer to come in asks for `treatments`.
    void openAsking(int level, int treatments) {
        open(level, 3);
        for (int tries = 0; tries < 60; ++tries) {
            first_ = hall()["customerCount"].get<int>() - 1;
            if (count("treatmentsLeft", first_) == treatments) return;
            reopen(level);
        }
        FAIL() << "no hall of level " << level << " with a first customer asking for "
               << treatments;
    }
    // The request icons in her bubble, in order.
    json icons(int i) const { return child(figure(i), 13)["children"]; }
    std::vector<json> tints(int i) const {
        std::vector<json> out;
        for (const json& icon : icons(i)) out.push_back(icon["color"]);
        return out;
    }
    bool inRoom() const {
        const json running = state()["running"];
        return running == "SpaView" || running == "PimpleView" || running == "MixerView";
    }

    int first_ = 0;
};

const json kWhite = json::parse("[255, 255, 255]");
const json kBlack = json::parse("[0, 0, 0]");

TEST_F(Treatments, LevelFourTwoTreatmentsSteamFirstThenTheFacial) {
    openAsking(4, 2);
    const int i = first_;
    ASSERT_EQ(icons(i).size(), 2u);
    EXPECT_EQ(icons(i)[0]["texture"], "DownPanelTool1.png");
    EXPECT_EQ(icons(i)[1]["texture"], "Tool_0_PopUp.png");
    waitForArrival(i);
    dragToStation(i, 2);
    frames(20);
    EXPECT_EQ(tints(i), (std::vector<json>{kBlack, kWhite}));  // tool 2 first

    giveTool(1, i);  // not yet: she needs the steam first
    frames(1);
    EXPECT_FALSE(inRoom());
    EXPECT_EQ(count("treatmentsLeft", i), 2);
    frames(18);
    EXPECT_EQ(pos(tool(1)).x, 395);  // flown back home
    EXPECT_EQ(pos(tool(1)).y, 55);

    giveTool(2, i);
    const double frozen = hall()["patience"][i].get<double>();
    frames(1);
    ASSERT_TRUE(inRoom());
    EXPECT_EQ(state()["globals"]["WhichSpaLevel"], 2);
    pressDone();
    EXPECT_EQ(tints(i), (std::vector<json>{kWhite, kBlack}));  // the facial is next
    EXPECT_EQ(run("nodes texture=Tool_0_PopUp.png shown=true layer=Hall")["nodes"].size(), 1u)
        << "the steamer left on her";
    run("wait 9.9");
    EXPECT_EQ(hall()["patience"][i], frozen);
    EXPECT_EQ(child(figure(i), 11)["visible"], false);
    run("wait 0.2");
    EXPECT_EQ(child(figure(i), 11)["visible"], true);  // waiting for her next tool
    EXPECT_EQ(child(figure(i), 13)["visible"], true);
    const double resumed = hall()["patience"][i].get<double>();
    EXPECT_LT(resumed, frozen);
    EXPECT_GT(resumed, frozen - 1);  // from where it stood, not from a full bar

    giveTool(2, i);
    frames(1);
    EXPECT_FALSE(inRoom()) << "the steam is done";
    giveTool(1, i);
    frames(1);
    ASSERT_TRUE(inRoom());
    EXPECT_EQ(state()["globals"]["WhichSpaLevel"], 1);
    pressDone();
    EXPECT_EQ(hall()["customerCoins"][i], 60);
    EXPECT_EQ(hall()["levelCoins"], 60);
    run("wait 10.05");
    EXPECT_EQ(child(figure(i), 24)["text"], "60");
    EXPECT_EQ(child(figure(i), 25)["visible"], true);
}

TEST_F(Treatments, ThreeTreatmentsShowThreeIconsAndTakeToolsThreeTwoOne) {
    openAsking(8, 3);
    const int i = first_;
    const json points = json::parse("[[26, 94], [86, 94], [56, 70]]");
    ASSERT_EQ(icons(i).size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(icons(i)[j]["pos"], points[j]) << j;
        EXPECT_EQ(icons(i)[j]["color"], kWhite) << "normal colours until she sits";
    }
    EXPECT_EQ(icons(i)[2]["texture"], "Tool_1_PopUp.png");
    waitForArrival(i);
    dragToStation(i, 3);
    frames(20);
    EXPECT_EQ(tints(i), (std::vector<json>{kBlack, kBlack, kWhite}));
    for (int wrong : {1, 2}) {
        giveTool(wrong, i);
        frames(20);
        EXPECT_FALSE(inRoom()) << wrong;
    }
    giveTool(3, i);
    frames(1);
    ASSERT_TRUE(inRoom());
    pressDone();
    EXPECT_EQ(tints(i), (std::vector<json>{kBlack, kWhite, kBlack}));
    run("wait 10.05");
    for (int wrong : {1, 3}) {
        giveTool(wrong, i);
        frames(20);
        EXPECT_FALSE(inRoom()) << wrong;
    }
    giveTool(2, i);
    frames(1);
    EXPECT_TRUE(inRoom());
}

// Tool 3 opens the mask-mixing room for her: the whole mask by touch and tilt, from the oil to
// Done, and the hall goes on where it stood, her bowl on her, her next tool lit.
TEST_F(Treatments, TheMaskIsPreparedInItsRoomAndTheHallGoesOn) {
    openAsking(8, 3);
    const int i = first_;
    waitForArrival(i);
    dragToStation(i, 3);
    frames(20);
    const int look = count("look", i);
    giveTool(3, i);
    const double frozen = hall()["patience"][i].get<double>();
    frames(1);
    // The hall's fields are not reported while a room runs over it.
    ASSERT_EQ(state()["running"], "MixerView");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall", "MixerView"])"));
    EXPECT_EQ(state()["globals"]["SelectedCharacter"], look);
    EXPECT_EQ(state()["globals"]["which_charecter"], look);
    EXPECT_EQ(state()["globals"]["whichLevel"], 2);

    const double start = now();
    DriverPlayer player(driver());
    MixerPlayer mix(player);
    player.wait(2);
    player.frames(1);
    mix.pourOil();
    mix.pourHoney();
    mix.layLemon();
    mix.cutLemon();
    mix.stir();
    player.wait(4.5);
    player.frames(2);
    EXPECT_EQ(player.node("texture=Complete_Popup.png")["bbox"][2], 660);
    for (const char* line : {"LET'S PREPARE A MASK.mp3", "oil  pour.mp3", "liquid pour.mp3",
                             "lemon cut 2.mp3", "stir slow.mp3", "PARTICLE.mp3"})
        EXPECT_EQ(player.effectsPlayed(line, start - 1), 1) << line;
    player.tapDone();

    ASSERT_EQ(state()["running"], "Hall");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    EXPECT_EQ(hall()["patience"][i], frozen) << "the hall stood still";
    EXPECT_EQ(count("treatmentsLeft", i), 2);
    EXPECT_EQ(count("customerCoins", i), 30);
    EXPECT_EQ(tints(i), (std::vector<json>{kBlack, kWhite, kBlack}));  // the steam is next
    EXPECT_EQ(run("nodes texture=New_Bowl_Front.png shown=true layer=Hall")["nodes"].size(), 1u)
        << "the bowl on her";
    run("wait 10.05");
    EXPECT_EQ(child(figure(i), 11)["visible"], true) << "waiting for her next tool";
    giveTool(2, i);
    frames(1);
    EXPECT_TRUE(inRoom());
}

TEST_F(Treatments, OneTreatmentOnAFourToolLevelShowsOneIconAtItsPlace) {
    openAsking(12, 1);
    ASSERT_EQ(icons(first_).size(), 1u);
    EXPECT_EQ(icons(first_)[0]["pos"], json::parse("[36, 95]"));
    EXPECT_EQ(icons(first_)[0]["texture"], "DownPanelTool1.png");
}

TEST_F(Treatments, FourTreatmentsEarnOneHundredAndTwentyCoinsWithADecorationEach) {
    openAsking(12, 4);
    const int i = first_;
    waitForArrival(i);
    dragToStation(i, 4);
    frames(20);
    const char* decorations[] = {"", "Spa_Hand.png", "Tool_0_PopUp.png", "honey_haddle_1.png",
                                 "PanelTool_3.png"};
    for (int t = 4; t >= 1; --t) {
        giveTool(t, i);
        frames(1);
        ASSERT_TRUE(inRoom()) << t;
        pressDone();
        const json on =
            run(std::string("nodes texture=") + decorations[t] + " shown=true layer=Hall")["nodes"];
        // The panel's own tool 4 counts too; the decoration is the one on her.
        bool onHer = false;
        for (const json& n : on) onHer = onHer || n["world"][1].get<double>() > 200;
        EXPECT_TRUE(onHer) << decorations[t];
        run("wait 10.05");
    }
    EXPECT_EQ(hall()["customerCoins"][i], 120);
    EXPECT_EQ(child(figure(i), 24)["text"], "120");
    const int before = state()["globals"]["CountCoincollect"].get<int>();
    tapReward(i);
    EXPECT_EQ(state()["globals"]["CountCoincollect"], before + 120);
    EXPECT_EQ(state()["store"]["CoinCollect"], before + 120);
}

TEST_F(Treatments, AfterAMaskOrPimpleTreatmentTheSpaLevelStaysAsItWas) {
    openAsking(12, 4);
    run("global WhichSpaLevel 2");
    waitForArrival(first_);
    dragToStation(first_, 1);
    frames(20);
    for (int t : {4, 3}) {
        giveTool(t, first_);
        frames(1);
        ASSERT_TRUE(inRoom());
        EXPECT_EQ(state()["globals"]["WhichSpaLevel"], 2) << t;
        pressDone();
        run("wait 10.05");
    }
}

// Where the tool is let go decides: it floats 60 above the finger and is tested where it is
// at the release, before it flies back.
TEST_F(Treatments, TheToolCountsWhereItIsLetGo) {
    struct Case {
        const char* name;
        double fromTop;  // where the tool is let go: this far below the top of her box
        bool starts;
    };
    const Case cases[] = {
        {"OnHer", 118, true},
        {"JustInsideHerBox", 1, true},
        {"JustAboveHerHead", -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(1, 5);
        waitForArrival(0);
        dragToStation(0, 1);
        frames(20);
        const json box = figure(0)["bbox"];
        const double top = box[1].get<double>() + box[3].get<double>();
        dragTool(1, {center(figure(0)).x, top - c.fromTop});
        frames(1);
        EXPECT_EQ(inRoom(), c.starts);
    }
}

TEST_F(Treatments, AToolThatPassesOverHerButIsLetGoElsewhereFliesBack) {
    open(1, 5);
    waitForArrival(0);
    dragToStation(0, 1);
    frames(20);
    const Point her = center(figure(0));
    const Point home = pos(tool(1));
    run("down " + std::to_string(home.x) + " " + std::to_string(home.y));
    frames(1);
    run("move " + std::to_string(her.x) + " " + std::to_string(her.y - 60));
    frames(1);
    EXPECT_EQ(child(figure(0), 51)["visible"], true);  // she glows under the tool
    run("move 100 300");
    frames(1);
    EXPECT_EQ(child(figure(0), 51)["visible"], false);
    run("up 100 300");
    frames(2);
    EXPECT_FALSE(inRoom());
    EXPECT_EQ(hall()["selectedTool"], 0);
    run("wait 0.3");
    EXPECT_EQ(pos(tool(1)).x, home.x);
    EXPECT_EQ(pos(tool(1)).y, home.y);
}

}  // namespace
}  // namespace glimmora::testing
