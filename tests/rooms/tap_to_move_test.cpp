// The parent's options in the rooms. Tap to move: a tool tapped up stays in hand with a ring
// round it, the next touch brings it where the finger comes down, a tap on it puts it back, a
// finger held still with a tool in hand rubs (a move each frame), the knife on the lemon cuts at
// a tap. Tilt by touch: arrows beside the bottle and the jar waiting to pour, and the bottle
// dragged sideways, turn them as the sensor does. Set here by their store keys, as a script can.
#include "common/pictures.h"
#include "rooms/mixer_test_support.h"
#include "rooms/pimple_play.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class TapInTheSpa : public RoomTest {
  protected:
    void SetUp() override { run("store-set ParentTapToMove bool true"); }
    std::string held() { return spa()["heldTool"].get<std::string>(); }
    void tap(Pt p) {
        press(p);
        lift(p);
    }
    json ring() {
        for (const json& n : nodes("texture=Held_ring.png"))
            if (n["id"] == spa()["heldRing"][0]) return n;
        return json();
    }
};

TEST_F(TapInTheSpa, ATappedToolStaysInHandUntilTheNextTapBringsIt) {
    openSpaAlone(1);
    wait(0.1);
    EXPECT_EQ(spa()["tapToMove"], true);
    const Pt plucker = centre(node("texture=Spa_Pimple_Plucker.png"));
    tap(plucker);
    EXPECT_EQ(held(), "plucker");
    EXPECT_EQ(spa()["keptByTap"], true);
    EXPECT_EQ(ring()["visible"], true);
    EXPECT_NEAR(pos(ring()).x, plucker.x, 1);
    // A tap on it again puts it back.
    tap(plucker);
    EXPECT_EQ(held(), "none");
    EXPECT_EQ(ring()["visible"], false);

    // Tapped up, then a tap where it works: the pimple is plucked, no move event sent.
    const std::vector<Pt> pimples = targets(moves::spa::kPimples);
    tap(plucker);
    tap(fingerFor(pimples[0], reach::kPlucker));
    EXPECT_EQ(spa()["removedCount"], 1);
    EXPECT_EQ(held(), "none") << "a plucked pimple lets go of the plucker";
    wait(1.1);
    // A tap that misses: the tool goes back and nothing happens.
    tap(plucker);
    tap({600, 900});
    EXPECT_EQ(held(), "none");
    EXPECT_EQ(spa()["removedCount"], 1);
    const json home = node("texture=Spa_Pimple_Plucker.png");
    EXPECT_NEAR(centre(home).x, plucker.x, 1);
    EXPECT_NEAR(centre(home).y, plucker.y, 1);
}

TEST_F(TapInTheSpa, AFingerHeldStillOverTheSpotBurnsItFrameByFrame) {
    openSpaAlone(1);
    pluckPimples();  // dragged: dragging works as ever
    cleanMarks();
    stripNose();
    const Pt spot = pos(node("texture=Black_Dot.png"));
    const Pt finger = fingerFor(spot, reach::kLaser);
    tap(centre(node("texture=Spa_Laser.png")));
    ASSERT_EQ(held(), "laser");
    press(finger);  // its move comes with the finger: one burn
    EXPECT_EQ(spa()["blackpointOpacity"], 245);
    frames(9);  // still: a burn a frame
    EXPECT_EQ(spa()["blackpointOpacity"], 155);
    lift(finger);
    EXPECT_EQ(held(), "none");
    frames(5);
    EXPECT_EQ(spa()["blackpointOpacity"], 155) << "lifted, nothing burns";
    // A drag that stops and stays rubs too.
    press(centre(node("texture=Spa_Laser.png")));
    move(finger);
    EXPECT_EQ(spa()["blackpointOpacity"], 145);
    frames(3);
    EXPECT_EQ(spa()["blackpointOpacity"], 115);
    lift(finger);
}

TEST_F(TapInTheSpa, WithoutTheOptionAStillFingerDoesNothingAndATapKeepsNothing) {
    run("store-set ParentTapToMove bool false");
    openSpaAlone(1);
    wait(0.1);
    EXPECT_EQ(spa()["tapToMove"], false);
    const Pt plucker = centre(node("texture=Spa_Pimple_Plucker.png"));
    tap(plucker);
    EXPECT_EQ(held(), "none");
    pluckPimples();
    cleanMarks();
    stripNose();
    const Pt finger = fingerFor(pos(node("texture=Black_Dot.png")), reach::kLaser);
    press(centre(node("texture=Spa_Laser.png")));
    move(finger);
    frames(5);
    EXPECT_EQ(spa()["blackpointOpacity"], 245);
    lift(finger);
}

TEST_F(TapInTheSpa, APictureOfAToolInHand) {
    openSpaAlone(2);
    wait(0.1);
    tap(centre(node("texture=Spa_Bubble_Mask.png")));
    frames(10);
    keepPicture(driver(), "spa_tap_held.png");
}

class TapInThePimpleRoom : public RoomTest {};

TEST_F(TapInThePimpleRoom, TheLensAndTheSuctionByTapsAndAStillFinger) {
    run("store-set ParentTapToMove bool true");
    run("scene PimpleView");
    PimplePlayer p(driver());
    p.wait(2.1);
    p.tapPimple();
    p.tap(PimplePlayer::middle(p.node("texture=Pimple_Tool.png")));
    EXPECT_EQ(p.room()["lensHeld"], true);
    EXPECT_EQ(p.room()["keptByTap"], true);
    const Pt pimple = pos(p.node("texture=Pimple.png"));
    p.tap({pimple.x - pimple_reach::kLens.x, pimple.y - pimple_reach::kLens.y});
    EXPECT_EQ(p.room()["lensHeld"], false);
    EXPECT_EQ(p.node("texture=Pimple_bg.png")["shown"], true) << "the close-up opened";

    p.playSteps(Step::Ointment, Step::Suction);
    p.tap(PimplePlayer::middle(p.tool(2)));
    EXPECT_EQ(p.room()["selectedTool"], 2);
    const Pt mark3 = PimplePlayer::middle(p.mark(3));
    const Pt finger = fingerFor(mark3, pimple_reach::kSuction);
    p.touch("down", finger);  // five suction steps come with the finger
    EXPECT_EQ(p.mark(3)["opacity"], 251);
    p.run("frames 10");  // and five more each frame it stays
    EXPECT_EQ(p.mark(3)["opacity"], 201);
    p.touch("up", finger);
}

class TiltByTouch : public MixerTest {
  protected:
    float turn(int d) { return mix.held(d)["rotation"].get<float>(); }
    json arrow(int i) { return node(room()["tiltArrows"][i]); }
    json node(const json& id) {
        for (const json& n : nodes("layer=MixerView"))
            if (n["id"] == id) return n;
        return json();
    }
    using MixerTest::node;
};

TEST_F(TiltByTouch, TheArrowsTurnTheBottleAndPourIt) {
    run("store-set ParentTiltByTouch bool true");
    openOverHall();
    EXPECT_EQ(room()["tiltByTouch"], true);
    EXPECT_EQ(arrow(0)["visible"], false) << "no arrows before the bottle is in place";
    mix.placeBottle();
    frames(1);
    ASSERT_EQ(arrow(0)["visible"], true);
    ASSERT_EQ(arrow(1)["visible"], true);
    const Pt left = centre(arrow(0)), right = centre(arrow(1));
    press(left);
    EXPECT_FLOAT_EQ(turn(1), -26) << "a press turns it a step, and a degree a frame while held";
    frames(30);  // held: on at 60 degrees a second
    EXPECT_NEAR(turn(1), -56, 0.01);
    lift(left);
    const float rested = turn(1);
    frames(10);
    EXPECT_FLOAT_EQ(turn(1), rested);
    press(right);  // the other way, back towards upright
    lift(right);
    EXPECT_NEAR(turn(1), rested + 26, 0.01);
    EXPECT_EQ(room()["oilPoured"], false);
    for (int i = 0; i < 3; ++i) {
        press(left);
        lift(left);
    }
    frames(1);
    EXPECT_EQ(room()["oilPoured"], true);
    EXPECT_FLOAT_EQ(turn(1), -90);
    EXPECT_EQ(arrow(0)["visible"], false) << "poured: the arrows go";
}

TEST_F(TiltByTouch, TheJarTurnsWhenDraggedSidewaysAndTheSensorStillWorks) {
    run("store-set ParentTiltByTouch bool true");
    openOverHall();
    mix.pourOil();  // by the sensor, as ever
    EXPECT_EQ(room()["oilPoured"], true);
    mix.placeJar();
    frames(1);
    ASSERT_EQ(arrow(0)["visible"], true);
    const Pt jar = centre(mix.held(2));
    press(jar);
    move({jar.x - 50, jar.y + 30});
    EXPECT_FLOAT_EQ(turn(2), -30) << "0.6 degrees a unit sideways; up and down do nothing";
    move({jar.x + 10, jar.y});
    EXPECT_FLOAT_EQ(turn(2), 0) << "right of where it began: upright, no further";
    move({jar.x - 130, jar.y});
    frames(1);
    lift({jar.x - 130, jar.y});
    EXPECT_EQ(room()["honeyPoured"], true);
}

TEST_F(TiltByTouch, WithoutTheOptionThereAreNoArrowsAndTheBottleDoesNotTurnByTouch) {
    openOverHall();
    EXPECT_EQ(room()["tiltByTouch"], false);
    EXPECT_EQ(room()["tiltArrows"], json::parse("[null, null]"));
    mix.placeBottle();
    const Pt bottle = centre(mix.held(1));
    press(bottle);
    move({bottle.x - 100, bottle.y});
    lift({bottle.x - 100, bottle.y});
    EXPECT_FLOAT_EQ(turn(1), 0);
}

TEST_F(TiltByTouch, WithTapToMoveATapOnTheKnifeCutsTheLemon) {
    run("store-set ParentTapToMove bool true");
    openOverHall();
    mix.pourOil();
    mix.pourHoney();
    mix.layLemon();
    mix.placeKnife();
    ASSERT_EQ(room()["cutMode"], true);
    const Pt knife = pos(mix.held(4));
    press({knife.x, knife.y + 60});
    lift({knife.x, knife.y + 60});
    EXPECT_EQ(room()["cutMode"], false) << "cut";
}

}  // namespace
}  // namespace glimmora::testing
