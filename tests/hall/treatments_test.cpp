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

// Where the icons sit in her bubble follows the level's tool count, not her own count.
TEST_F(Treatments, RequestIconsStandWhereTheLevelsToolCountPutsThem) {
    struct Case {
        int level, treatments;
        const char* points;
    };
    const Case cases[] = {
        {1, 1, "[[56, 84]]"},
        {3, 2, "[[36, 84], [76, 84]]"},
        {4, 1, "[[36, 84]]"},
        {8, 2, "[[26, 94], [86, 94]]"},
        {12, 4, "[[36, 95], [86, 95], [36, 70], [71, 70]]"},
    };
    const char* images[] = {"DownPanelTool1.png", "Tool_0_PopUp.png", "Tool_1_PopUp.png",
                            "Tool_3_PopUp.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        openAsking(c.level, c.treatments);
        const json points = json::parse(c.points);
        const json shown = icons(first_);
        ASSERT_EQ(shown.size(), points.size());
        for (size_t j = 0; j < points.size(); ++j) {
            EXPECT_EQ(shown[j]["pos"], points[j]) << j;
            EXPECT_EQ(shown[j]["texture"], images[j]) << j;
            EXPECT_EQ(shown[j]["z"], 0) << j;
            EXPECT_EQ(shown[j]["color"], kWhite) << j;
        }
    }
}

// A tool that her state does not take flies back to the panel and nothing else happens.
TEST_F(Treatments, AToolSheCannotTakeNowFliesBackAndChangesNothing) {
    enum class Stage { OnHerWaitingChair, InHerCountdown, WithHerReward };
    struct Case {
        const char* name;
        int level;
        Stage stage;
        int tool;  // the one she would need next, where she needs any
    };
    const Case cases[] = {
        {"NotSeatedYet", 3, Stage::OnHerWaitingChair, 2},
        {"PatienceHiddenInHerCountdown", 3, Stage::InHerCountdown, 1},
        {"NoTreatmentLeft", 1, Stage::WithHerReward, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.level, 3);
        const int i = hall()["customerCount"].get<int>() - 1;
        waitForArrival(i);
        if (c.stage == Stage::InHerCountdown) {
            dragToStation(i, 1);
            frames(20);
            giveTool(2, i);
            frames(1);
            pressDone();
            run("wait 2");
        } else if (c.stage == Stage::WithHerReward) {
            dragToStation(i, 1);
            frames(20);
            giveTool(1, i);
            frames(1);
            pressDone();
            run("wait 10.05");
            ASSERT_EQ(child(figure(i), 25)["visible"], true);
        }
        const json before = hall();
        const Point home = pos(tool(c.tool));
        giveTool(c.tool, i);
        frames(1);
        EXPECT_FALSE(inRoom());
        const json after = hall();
        EXPECT_EQ(after["treatmentsLeft"], before["treatmentsLeft"]);
        EXPECT_EQ(after["levelCoins"], before["levelCoins"]);
        EXPECT_EQ(after["selectedTool"], 0);
        EXPECT_EQ(child(figure(i), 51)["visible"], false);
        run("wait 0.3");
        EXPECT_EQ(pos(tool(c.tool)).x, home.x);
        EXPECT_EQ(pos(tool(c.tool)).y, home.y);
    }
}

TEST_F(Treatments, FourTreatmentsEarnOneHundredAndTwentyCoinsWithADecorationEach) {
    openAsking(12, 4);
    const int i = first_;
    waitForArrival(i);
    dragToStation(i, 4);
    frames(20);
    // What each tool leaves on her, in her figure's space, in the order it is added. The
    // hands and the spoon move from the frame the hall is back, hence the reach.
    struct Piece {
        const char* what;  // image, or the class for the steam
        double x, y, scale, rotation;
        int z;
    };
    const std::vector<Piece> decorations[] = {
        {},
        {{"Spa_Hand.png", -57, 105, 0.1, 90, 13}, {"Spa_Hand.png", 57, 105, 0.1, 0, 13}},
        {{"ParticleSystem", 20, 100, 0.2, 0, 13}, {"Tool_0_PopUp.png", 20, 100, 2, 0, 13}},
        {{"mixer_bowl_back.png", 24, 101, 0.1, 0, 3},
         {"honey_haddle_1.png", 35, 111, 0.25, 0, 3},
         {"oile_animation1.png", 24, 98, 0.15, 0, 3},
         {"New_Bowl_Front.png", 24, 101, 0.1, 0, 3}},
        {{"PanelTool_3.png", 24, 101, 1, 0, 3}},
    };
    const double reach = 6;
    auto shownOnHer = [&] {
        std::vector<json> out;
        const json her = figure(i);
        for (const json& n : her["children"])
            if (n["visible"] == true &&
                (n["class"] == "ParticleSystem" || n["z"] == 3 ||
                 (n["z"] == 13 && n["class"] == "Sprite" && n["texture"] != "Timer_Pop_Up.png")))
                out.push_back(n);
        return out;
    };
    for (int t = 4; t >= 1; --t) {
        SCOPED_TRACE("tool " + std::to_string(t));
        giveTool(t, i);
        frames(1);
        ASSERT_TRUE(inRoom());
        pressDone();
        const std::vector<json> on = shownOnHer();
        const std::vector<Piece>& expected = decorations[t];
        ASSERT_EQ(on.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            const Piece& p = expected[k];
            const json& n = on[k];
            EXPECT_EQ(n[n["class"] == "ParticleSystem" ? "class" : "texture"], p.what) << k;
            EXPECT_NEAR(pos(n).x, p.x, reach) << p.what;
            EXPECT_NEAR(pos(n).y, p.y, reach) << p.what;
            EXPECT_NEAR(n["scale"][0].get<double>(), p.scale, 1e-6) << p.what;
            EXPECT_NEAR(n["rotation"].get<double>(), p.rotation, 1e-6) << p.what;
            EXPECT_EQ(n["z"], p.z) << p.what;
        }
        if (t == 1) {
            EXPECT_GT(on[0]["actions"].get<int>(), 0) << "the hands rub";
        }
        run("wait 10.05");
        EXPECT_TRUE(shownOnHer().empty()) << "hidden after 10 s";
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
