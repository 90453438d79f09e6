// The hall as it opens: its pieces where the player sees them, a customer's figure and what
// she carries, what it tells the Java side, and the back key.
#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

// Opens halls at chosen levels and compares what the driver reports with fixed expected values.
// nodes() asks the driver for a filtered list, while node(), figure() and child() from the base
// class search the state tree. The first two tests look at the hall as open() leaves it, with no
// further frames run; the third reads the log from time zero; the last moves the clock on in
// steps, so the order of its waits and key presses matters.
class HallScene : public HallPlay {
  protected:
    json nodes(const std::string& filters) { return run("nodes " + filters)["nodes"]; }
};

TEST_F(HallScene, ThePiecesStandWhereTheLayoutPutsThem) {
    open(12);
    struct Piece {
        const char* texture;
        int count;    // nodes of the hall with this image
        double x, y;  // the first one's position
        int z;
        double scaleX, scaleY;
        bool visible;
    };
    // Where several nodes share an image, only the first one listed is compared with its row. The
    // other stations' chairs are checked further down through the hall's own fields.
    const Piece pieces[] = {
        {"Hall_bg.png", 1, 384, 512, 0, 1, 1, true},
        {"Hall_dooor.png", 1, 95, 930, 1, 1, 1, true},
        {"Timer_Pop_Up.png", 1, 92, 950, 1, 0.5, 0.5, false},  // the reward probe
        {"Hall_waiting_chair.png", 6, 248, 657, 1, 1, 1, true},
        {"Hall_Highlight_Chair.png", 6, 633, 488, 1, 1, 1, false},
        {"Hall_chair.png", 6, 633, 488, 4, 0.9, 0.9, true},
        {"Hall_table.png", 6, 718, 388, 6, 1, 1, true},
        {"Hall_clothes.png", 1, 32, 3, 0, 1, 1, true},
        {"Hall_Down_table.png", 1, 177, -2, 0, 1, 1, true},
        {"Hall_Panel.png", 1, 547, 44, 0, 1, 1, true},
        {"PanelTool_0.png", 1, 395, 55, 15, 1, 1, true},
        {"PanelTool_1.png", 1, 488, 58, 15, 1, 1, true},
        {"PanelTool_2.png", 1, 567, 52, 15, 1, 1, true},
        {"PanelTool_3.png", 1, 657, 51, 15, 1, 1, true},
        {"panel.png", 1, 354, 942, 0, 1, 1, true},
        {"CoinBox.png", 1, 605, 942, 10, 1, 1, true},
        {"Levelpause.png", 1, 56, 942, 10, 1, 0.85, true},
        {"Timer_Loading.png", 1, 618, 943, 20, 1, 1, true},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.texture);
        const json found = nodes(std::string("layer=Hall texture=") + p.texture);
        // Stops the test on a wrong count, so that found[0] is not read from an empty list.
        ASSERT_EQ(found.size(), static_cast<size_t>(p.count));
        const json& n = found[0];
        EXPECT_EQ(n["pos"], json::array({p.x, p.y}));
        EXPECT_EQ(n["z"], p.z);
        // Scales such as 0.9 and 0.85 have no exact binary form, hence the tolerance; the
        // positions are whole numbers and are compared exactly.
        EXPECT_NEAR(n["scale"][0].get<double>(), p.scaleX, 1e-6);
        EXPECT_NEAR(n["scale"][1].get<double>(), p.scaleY, 1e-6);
        EXPECT_EQ(n["visible"], p.visible);
    }
    const json markers = nodes("layer=Hall texture=Hall_Highlight_Chair.png");
    const json chairs = nodes("layer=Hall texture=Hall_chair.png");
    const double stations[6][2] = {{633, 488}, {389, 486}, {184, 489},
                                   {633, 266}, {400, 275}, {184, 275}};
    for (int k = 0; k < 6; ++k) {
        // Opacity is separate from visibility: the first marker is expected at 255 here although
        // its row in the table above has it hidden.
        EXPECT_EQ(markers[k]["opacity"], 255) << "free at the start";
        // stationChair holds node ids in station order, so this check does not depend on the order
        // in which the driver lists the chairs.
        const json chair = node(hall()["stationChair"][k]);
        EXPECT_EQ(pos(chair).x, stations[k][0]);
        EXPECT_EQ(pos(chair).y, stations[k][1]);
        // The second row, indexes 3 to 5 with the smaller y, has the higher z and is drawn over
        // the first row where they overlap. The first table, at z 6, lies between the two.
        EXPECT_EQ(chair["z"], k < 3 ? 4 : 8);
    }
    EXPECT_EQ(chairs.size(), 6u);
    // The label is found by its text, which is 9 at level 12; opening another level in this test
    // can leave the lookup empty.
    const json count = nodes("layer=Hall class=Label text=9");
    ASSERT_EQ(count.size(), 1u);
    // json compares numbers by value, so the whole numbers parsed here equal positions reported as
    // doubles.
    EXPECT_EQ(count[0]["pos"], json::parse("[354, 945]"));
    EXPECT_EQ(count[0]["font"], "Arial");
    EXPECT_EQ(count[0]["fontSize"], 25);
    EXPECT_EQ(count[0]["color"], json::parse("[0, 0, 0]"));
    EXPECT_EQ(nodes("class=HintAnimation")[0]["z"], 100);
    EXPECT_EQ(nodes("texture=Timer_Loading.png")[0]["percent"], 0);
}

TEST_F(HallScene, EveryCustomerWaitsBehindTheDoorWithWhatSheCarries) {
    open(20);
    // The loop below indexes 18 figures, so a different number has to end the test here.
    ASSERT_EQ(hall()["customerFigure"].size(), 18u);
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        const json f = figure(i);
        EXPECT_EQ(f["pos"], json::parse("[132, 712]"));
        EXPECT_EQ(f["z"], 1);
        EXPECT_EQ(f["visible"], false);
        EXPECT_EQ(f["skeleton"]["loaded"], true);
        struct Carried {
            int tag;
            const char* cls;
            const char* what;  // image or text
            double x, y;
            int z;  // in front of the poses (z 1), except the glow behind her
        };
        // Tags 13 and 21 share an image and a place, so the tag is what tells them apart.
        const Carried carried[] = {
            {13, "Sprite", "PopUpGirl.png", -40, 237, 2},
            {51, "Sprite", "Timer_Shadow.png", -10, 102, 0},
            {12, "Sprite", "Progress_Frame.png", -40, 220, 2},
            {11, "ProgressTimer", "GirlProgress.png", -40, 220, 2},
            {21, "Sprite", "PopUpGirl.png", -40, 237, 2},
            {22, "Sprite", "Level_star_2.png", -20, 247, 2},
            {23, "Label", "Earned", -40, 277, 2},
            {24, "Label", "30", -60, 247, 2},
            {25, "Sprite", "Timer_Done.png", -40, 217, 2},
        };
        for (const Carried& c : carried) {
            const json n = child(f, c.tag, c.cls);
            ASSERT_FALSE(n.is_null()) << c.tag;
            // Labels are compared by their text and the others by their image: tag 23 must read
            // "Earned", while tag 11 must show GirlProgress.png. The class is made a std::string
            // so that its characters are compared and not its address.
            EXPECT_EQ(n[std::string(c.cls) == "Label" ? "text" : "texture"], c.what) << c.tag;
            EXPECT_EQ(n["pos"], json::array({c.x, c.y})) << c.tag;
            // This is the node's own flag, so these pieces need showing one by one even after the
            // figure itself is made visible.
            EXPECT_EQ(n["visible"], false) << c.tag;
            EXPECT_EQ(n["z"], c.z) << c.tag;
        }
        EXPECT_EQ(child(f, 11, "ProgressTimer")["percent"], 100);
        // 1 and 1.5 are exact in binary and can be compared directly, unlike the 0.7 below.
        EXPECT_EQ(child(f, 51, "Sprite")["scale"], json::parse("[1, 1.5]"));
        EXPECT_NEAR(child(f, 25, "Sprite")["scale"][0].get<double>(), 0.7, 1e-6);
        for (int k = 1; k <= 3; ++k) {
            const json p = child(f, k, "Skeleton");
            EXPECT_EQ(p["z"], 1);
            // arrived() in the base class takes pose 1 at opacity 255 as the sign that she has sat
            // down, so it must start at 0 or waitForArrival() would return at once.
            EXPECT_EQ(p["opacity"], 0);
            EXPECT_EQ(p["pos"], json::parse("[0, 0]"));
        }
        // The shadow is searched for by image among all children. Its own flag is expected to be
        // true although the figure it belongs to is hidden.
        bool shadow = false;
        for (const json& c : f["children"])
            shadow = shadow || (c["texture"] == "Common_Char_shadow.png" && c["visible"] == true);
        EXPECT_TRUE(shadow);
    }
}

TEST_F(HallScene, OpeningTellsTheJavaSideAndReportsTheScreen) {
    open(3);
    const json calls = log(0)["java"];
    // The hall hides the cross-promotion button, says the main screen is gone, names itself.
    bool hide = false, notMain = false, screen = false;
    // Each flag needs one matching call, in any order, and other calls may stand between them.
    for (const json& c : calls) {
        hide = hide || c["method"] == "hideMore";
        notMain = notMain || c["method"] == "mainScreenFalse";
        screen = screen || (c["arg"].is_string() && c["arg"] == "Glimmora_Hall");
    }
    EXPECT_TRUE(hide);
    EXPECT_TRUE(notMain);
    EXPECT_TRUE(screen) << calls.dump();
}

TEST_F(HallScene, TheBackKeyLeadsToTheLevelScreenAfterTheFirstSecondAndAHalf) {
    open(5);
    // Just short of the second and a half, so the key press that follows must leave the hall
    // running.
    run("wait 1.4");
    run("back");
    frames(2);
    EXPECT_EQ(state()["running"], "Hall");
    // With the 1.4 s and the two frames this comes to about 1.63 s, past the point where the key
    // starts to work.
    run("wait 0.2");
    EXPECT_EQ(hall()["keyBackEnabled"], true);
    // Taken before the key press so that the log read from t includes the sounds it causes.
    const double t = now();
    run("back");
    frames(2);
    const json s = state();
    EXPECT_EQ(s["transition"], true);
    // The new scene already counts as running while the fade is on, and the tree's root is then
    // the transition, which is why it has a duration.
    EXPECT_EQ(s["running"], "LevelScreen");
    EXPECT_EQ(s["tree"]["duration"], 1);
    bool stopped = false;
    const json events = log(t);
    for (const json& e : events["sounds"]) stopped = stopped || e["op"] == "stop-all-effects";
    EXPECT_TRUE(stopped);
    // Outlasts the 1 s fade. The stack then holds the level screen alone, which shows that the
    // hall was replaced and not left underneath.
    run("wait 1.1");
    EXPECT_EQ(state()["stack"], json::parse(R"(["LevelScreen"])"));
}

}  // namespace
}  // namespace glimmora::testing
