// The spa room's tools and the facial's rules: which tool a touch picks up, what a step does to
// the held tool, the laser's burns, the skip button after a release, the cheeks in order.
#include "rooms/room_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Fixture for the facial's rules. A tool works only in its turn, so tests reach a later one by
// running the steps before it in order: pluckPimples, cleanMarks, stripNose, burnSpot, creamSpot.
class SpaTools : public RoomTest {
  protected:
    // Reads the room's state afresh on each call; "none" means no tool is in hand.
    std::string held() { return spa()["heldTool"].get<std::string>(); }
    float skipScale() { return node("texture=skipBtn.png")["scale"][0].get<float>(); }
};

// Each case opens the room anew, plays up to the state it needs, then touches one tool. A refused
// touch must leave the hand empty and make no sound.
TEST_F(SpaTools, OnlyTheToolInPlayCanBePickedUp) {
    struct Case {
        const char* name;
        int mode;
        std::function<void(SpaTools&)> before;
        const char* tool;
        const char* heldAfter;  // "none": the touch did nothing
    };
    const auto nothing = [](SpaTools&) {};
    const Case cases[] = {
        {"the plucker at the start", 1, nothing, "Spa_Pimple_Plucker.png", "plucker"},
        {"the bud before its turn", 1, nothing, "Spa_Cotton_Bud.png", "none"},
        {"the laser before its turn", 1, nothing, "Spa_Laser.png", "none"},
        {"the cream before its turn", 1, nothing, "Spa_cream.png", "none"},
        {"the plucker used up", 1, [](SpaTools& t) { t.pluckPimples(); }, "Spa_Pimple_Plucker.png",
         "none"},
        {"the bud in its turn", 1, [](SpaTools& t) { t.pluckPimples(); }, "Spa_Cotton_Bud.png",
         "cottonBud"},
        {"the bubble mask at the start", 2, nothing, "Spa_Bubble_Mask.png", "bubbleMask"},
        {"the shower before its turn (hidden)", 2, nothing, "Spa_Shower.png", "none"},
        {"the steamer before its turn (hidden)", 2, nothing, "Spa_Steamer.png", "none"},
        {"the bubble mask used up", 2, [](SpaTools& t) { t.layFoam(); }, "Spa_Bubble_Mask.png",
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSpaAlone(c.mode);
        wait(0.1);
        c.before(*this);
        // Taken after the steps before it, so the tap sounds of their own pick-ups are not
        // counted.
        const double start = now();
        // Read before the press, so that press and lift use the same point even if the tool moves
        // once held.
        const Pt at = centre(node(std::string("texture=") + c.tool));
        press(at);
        EXPECT_EQ(held(), c.heldAfter);
        EXPECT_EQ(effectsPlayed("Tap Button.mp3", start),
                  std::string(c.heldAfter) == "none" ? 0 : 1);
        lift(at);
        EXPECT_EQ(held(), "none");
    }
}

// Each burn takes 10 off the spot's opacity, so 19 burns bring it from 255 to 65. They are spread
// over holds of 10, 8 and 1 to show that a release does not reset the count.
TEST_F(SpaTools, LaserBurnsTheSpotNineteenTimesAndKeepsItsCountAcrossReleases) {
    openSpaAlone(1);
    pluckPimples();
    cleanMarks();
    stripNose();
    const double start = now();
    const Pt spot = pos(node("texture=Black_Dot.png"));
    // Noted before the first pick-up, to compare with where the laser rests after a release.
    const Pt laserHome = pos(node("texture=Spa_Laser.png"));

    holdOver("Spa_Laser.png", {600, 800}, reach::kLaser, 5);  // nowhere near the spot
    EXPECT_EQ(spa()["blackpointOpacity"], 255);
    holdOver("Spa_Laser.png", spot, reach::kLaser, 10);
    EXPECT_EQ(spa()["blackpointOpacity"], 155);
    EXPECT_EQ(node("texture=Black_Dot.png")["opacity"], 155);
    // Lifted: back on the panel and still usable.
    const json laser = node("texture=Spa_Laser.png");
    EXPECT_EQ(pos(laser).x, laserHome.x);
    EXPECT_EQ(pos(laser).y, laserHome.y);
    EXPECT_EQ(laser["opacity"], 255);

    // Eight more burns: 155 - 80 = 75. That is 18 in all, one short of the end, so the laser is
    // still lit and the cream still hidden.
    holdOver("Spa_Laser.png", spot, reach::kLaser, 8);
    EXPECT_EQ(spa()["blackpointOpacity"], 75);
    EXPECT_EQ(node("texture=Spa_Laser.png")["opacity"], 255);
    EXPECT_EQ(node("texture=Spa_cream.png")["opacity"], 0);
    // The nineteenth burn ends the step: the laser dims to 200 and the cream appears.
    holdOver("Spa_Laser.png", spot, reach::kLaser, 1);
    EXPECT_EQ(spa()["blackpointOpacity"], 65);
    EXPECT_EQ(node("texture=Spa_Laser.png")["opacity"], 200);
    EXPECT_EQ(node("texture=Spa_cream.png")["opacity"], 255);
    // One log line per burn, 10 + 8 + 1; the five moves away from the spot add none.
    EXPECT_EQ(logLines("blackpointOpacity blackpointOpacity ==", start), 19);
    EXPECT_EQ(effectsPlayed("laser.mp3", start), 4);  // one loop per pick-up
}

TEST_F(SpaTools, ASecondFingerOnTheHeldLaserLeavesNoLaserSoundPlaying) {
    openSpaAlone(1);
    pluckPimples();
    cleanMarks();
    stripNose();
    const double start = now();
    press(centre(node("texture=Spa_Laser.png")));
    move({600, 700});  // off the spot
    const Pt laser = centre(node("texture=Spa_Laser.png"));
    // The trailing 1 is the second finger's id; the first finger is still down at 600, 700.
    run("down " + spa_player_detail::at(laser) + " 1");
    frames(1);
    EXPECT_EQ(spa()["heldTool"], "laser");
    run("up " + spa_player_detail::at(laser) + " 1");
    frames(1);
    lift({600, 700});

    // Every loop of the laser that started has been stopped.
    const json sounds = logSince(start)["sounds"];
    // Replays the sound log in order: a start adds its id, a stop removes it, and a stop of all
    // empties the list. An id left at the end is a loop still sounding.
    std::vector<unsigned> playing;
    for (const json& e : sounds) {
        if (e["op"] == "effect" && e["file"] == "laser.mp3") playing.push_back(e["id"]);
        if (e["op"] == "stop-effect") std::erase(playing, e["id"].get<unsigned>());
        if (e["op"] == "stop-all-effects") playing.clear();
    }
    EXPECT_TRUE(playing.empty()) << sounds.dump();
    EXPECT_EQ(effectsPlayed("laser.mp3", start), 1) << "one pick-up, one loop";
}

// The button shrinks to nothing while a tool is held. On release it grows back to 1.2 after the
// plucker, but to 1 after the other tools tried here.
TEST_F(SpaTools, SkipButtonComesBackLargerAfterThePlucker) {
    struct Case {
        const char* name;
        std::function<void(SpaTools&)> before;
        const char* tool;
        float skipAfter;
    };
    const Case cases[] = {
        {"plucker", [](SpaTools&) {}, "Spa_Pimple_Plucker.png", 1.2f},
        {"cotton bud", [](SpaTools& t) { t.pluckPimples(); }, "Spa_Cotton_Bud.png", 1.f},
        {"laser",
         [](SpaTools& t) {
             t.pluckPimples();
             t.cleanMarks();
             t.stripNose();
         },
         "Spa_Laser.png", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSpaAlone(1, 1, 4);
        c.before(*this);
        press(centre(node(std::string("texture=") + c.tool)));
        move({700, 700});  // off the face: no step
        // Gives the button time to finish changing size before it is measured; the same wait
        // follows the lift.
        wait(0.25);
        EXPECT_EQ(skipScale(), 0.f) << "away while a tool is held";
        lift({700, 700});
        wait(0.25);
        EXPECT_FLOAT_EQ(skipScale(), c.skipAfter);
    }
}

TEST_F(SpaTools, TheMenuButtonStepsAsideWhileAToolIsDragged) {
    openSpaAlone(1, 1, 4);
    // A lambda, so that each check reads the menu's present position.
    const auto menuAt = [&] { return node("class=Menu layer=SpaView")["pos"]; };
    const json home = json::array({70, 970});
    const json away = json::array({1e8, 1e8});
    const std::vector<Pt> at = pimples();

    press(centre(node("texture=Spa_Pimple_Plucker.png")));
    EXPECT_EQ(menuAt(), home) << "picked up, not yet dragged";
    move({700, 700});
    EXPECT_EQ(menuAt(), away);
    lift({700, 700});
    EXPECT_EQ(menuAt(), home) << "put back";

    press(centre(node("texture=Spa_Pimple_Plucker.png")));
    move({700, 700});
    // A tool works at an offset from the finger, its reach, so the finger goes to the target minus
    // that offset.
    move({at[0].x - reach::kPlucker.x, at[0].y - reach::kPlucker.y});
    EXPECT_EQ(spa()["removedCount"], 1);
    EXPECT_EQ(menuAt(), home) << "the step done, the finger still down";
    lift({700, 700});
    // Touch is off for a second after a pluck; the next pick-up must wait for it.
    wait(1.1);
    useTool("Spa_Pimple_Plucker.png", at[1], reach::kPlucker);
    wait(1.1);
    useTool("Spa_Pimple_Plucker.png", at[2], reach::kPlucker);
    wait(1.1);
    cleanMarks();
    stripNose();

    // Each burn of the laser brings the menu back; the next move takes it away again.
    const Pt spot = pos(node("texture=Black_Dot.png"));
    press(centre(node("texture=Spa_Laser.png")));
    move({spot.x - reach::kLaser.x, spot.y - reach::kLaser.y});
    // One burn: 255 - 10.
    EXPECT_EQ(spa()["blackpointOpacity"], 245);
    EXPECT_EQ(menuAt(), home);
    move({700, 700});
    EXPECT_EQ(menuAt(), away);
    lift({700, 700});
    EXPECT_EQ(menuAt(), home);
}

TEST_F(SpaTools, AStepLetsGoOfTheToolThoughTheFingerStaysDown) {
    openSpaAlone(1, 1, 4);
    const std::vector<Pt> at = pimples();
    press(centre(node("texture=Spa_Pimple_Plucker.png")));
    move({at[0].x - reach::kPlucker.x, at[0].y - reach::kPlucker.y});
    EXPECT_EQ(spa()["removedCount"], 1);
    EXPECT_EQ(spa()["heldTool"], "none");
    wait(1.1);  // touch is back, the finger is still down
    // Five moves over the second pimple, shifted by one unit in turn so that each differs from the
    // last. With the tool let go, none may pluck.
    for (int i = 0; i < 5; ++i)
        move({at[1].x - reach::kPlucker.x + float(i % 2), at[1].y - reach::kPlucker.y});
    EXPECT_EQ(spa()["removedCount"], 1);
    json second;
    // Other nodes share this texture, so the pimple on the face is picked by z 0 and its x. If
    // none matches, second stays null and the opacity check fails.
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == 0 && pos(n).x == at[1].x) second = n;
    EXPECT_EQ(second["opacity"], 255);
    lift({at[1].x, at[1].y});
    wait(0.3);
    // No release ran for the plucker: the skip button has its plain size, not the larger one.
    EXPECT_FLOAT_EQ(skipScale(), 1.f);
}

TEST_F(SpaTools, APluckedPimpleCannotBePluckedAgainWhileItFades) {
    openSpaAlone(1);
    const std::vector<Pt> at = pimples();
    useTool("Spa_Pimple_Plucker.png", at[0], reach::kPlucker);
    EXPECT_EQ(spa()["removedCount"], 1);
    // Touch is back after 1 s; the pimple fades out until 1.3 s.
    wait(1.0);
    const double start = now();
    press(centre(node("texture=Spa_Pimple_Plucker.png")));
    ASSERT_EQ(spa()["heldTool"], "plucker");
    const Pt finger{at[0].x - reach::kPlucker.x, at[0].y - reach::kPlucker.y};
    move(finger);
    move({finger.x + 1, finger.y});
    EXPECT_EQ(spa()["removedCount"], 1);
    EXPECT_EQ(spa()["heldTool"], "plucker") << "nothing plucked: still in hand";
    lift(finger);
    wait(0.5);
    EXPECT_EQ(effectsPlayed("pimple remove.mp3", start), 0);

    // The other two still finish the step, with no pimple left on the face.
    for (int k = 1; k < 3; ++k) {
        useTool("Spa_Pimple_Plucker.png", at[size_t(k)], reach::kPlucker);
        wait(1.1);
    }
    // The plucker dims and the bud lights up only if the count reached three, so the refused pluck
    // neither added to it nor blocked it.
    EXPECT_EQ(node("texture=Spa_Pimple_Plucker.png")["opacity"], 200);
    EXPECT_EQ(node("texture=Spa_Cotton_Bud.png")["opacity"], 255);
    wait(0.3);  // the last one has faded out
    int pimplesLeft = 0;
    // Counts only nodes at z 0, the ones on the face.
    for (const json& n : nodes("texture=Spa_Pimple.png shown=true")) pimplesLeft += n["z"] == 0;
    EXPECT_EQ(pimplesLeft, 0);
    EXPECT_EQ(nodes("texture=Spa_Pimple_Dot.png shown=true").size(), 3u + 5u)
        << "three marks and the five bubble markers";
}

// Both cheeks are tried in one hold: the right one first, which must change nothing and leave the
// cream in hand, then the left, which takes the cream and ends the hold.
TEST_F(SpaTools, TheRightCheekWaitsForTheLeftOne) {
    openSpaAlone(1);
    pluckPimples();
    cleanMarks();
    stripNose();
    burnSpot();
    creamSpot();
    const std::vector<Pt> at = cheeks();
    const Pt right{at[1].x - reach::kLastCream.x, at[1].y - reach::kLastCream.y};
    const Pt left{at[0].x - reach::kLastCream.x, at[0].y - reach::kLastCream.y};
    press(centre(node("texture=Spa_CreamLastTool.png")));
    move(right);
    move({right.x + 1, right.y});
    // A cheek's cream node is hidden until applied, so the hidden ones count the cheeks still to
    // do.
    EXPECT_EQ(nodes("texture=Spa_creamAppy.png shown=false").size(), 2u) << "neither creamed";
    EXPECT_EQ(spa()["heldTool"], "lastCream");
    move(left);
    EXPECT_EQ(nodes("texture=Spa_creamAppy.png shown=false").size(), 1u) << "the left one only";
    EXPECT_EQ(spa()["heldTool"], "none");
}

TEST_F(SpaTools, LogsEveryMoveAndEndOfATouch) {
    openSpaAlone(1);
    const double start = now();
    press({200.4f, 300.6f});
    move({210.2f, 320.7f});
    lift({212.f, 330.f});
    const json log = logSince(start);
    std::vector<std::string> lines;
    for (const json& l : log["log"]) lines.push_back(l["text"]);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ccp(POSX*210,POSY*321)", "ccp(POSX*212,POSY*330)"}));
}

}  // namespace
}  // namespace glimmora::testing
