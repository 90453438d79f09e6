// The parent's tap to move in the hall: a tapped customer or tool stays in hand, a ring of light
// around it, her patience frozen as when she is dragged, until the next tap puts it where it
// lands: a free chair seats her, the customer who needs the tool starts her treatment; anywhere
// else it goes back; a tap on another customer or tool takes that one instead. Only taps here,
// not one move event. Dragging works as before, and without the option a tap holds nothing.
#include "app/comfort_options.h"
#include "common/pictures.h"
#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

ComfortSet tapToMove() {
    ComfortSet set{};
    set[static_cast<size_t>(Comfort::TapToMove)] = true;
    return set;
}

class TapToMove : public HallPlay {
  protected:
    void tap(Point p) { run("tap " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    json ring() { return node(hall()["heldRing"][0]); }
    Point chair(int station) { return center(node(hall()["stationChair"][station - 1])); }
    double patience(int i) { return hall()["patience"][i].get<double>(); }
};

TEST_F(TapToMove, ATappedCustomerWaitsInHandUntilAChairIsTapped) {
    open(1, 3, tapToMove());
    EXPECT_EQ(hall()["tapToMove"], true);
    waitForArrival(0);
    const Point spot = pos(figure(0));
    tap(center(figure(0)));
    EXPECT_EQ(hall()["selectedGirl"], 1);
    EXPECT_EQ(hall()["heldByTap"], true);
    EXPECT_EQ(ring()["visible"], true);
    EXPECT_NEAR(pos(ring()).x, center(figure(0)).x, 1);
    EXPECT_EQ(pos(figure(0)).x, spot.x) << "she stays on her spot while in hand";
    const double frozen = patience(0);
    run("wait 3");
    EXPECT_EQ(patience(0), frozen) << "her patience waits while she is in hand";
    EXPECT_EQ(hall()["seatedFlag"][0], false);

    tap(chair(4));
    frames(20);
    EXPECT_EQ(hall()["seatedFlag"][0], true);
    EXPECT_EQ(hall()["stationOf"][0], 4);
    EXPECT_EQ(hall()["selectedGirl"], 0);
    EXPECT_EQ(hall()["heldByTap"], false);
    EXPECT_EQ(ring()["visible"], false);
    EXPECT_LT(patience(0), frozen) << "seated, her patience runs again";
}

TEST_F(TapToMove, ATapAnywhereElsePutsHerBackAndATapOnAnotherCustomerTakesHerInstead) {
    open(2, 2, tapToMove());
    waitForArrival(1);
    waitForArrival(0);
    tap(center(figure(1)));
    ASSERT_EQ(hall()["selectedGirl"], 2);
    tap(center(figure(0)));  // the other one: she is in hand now
    EXPECT_EQ(hall()["selectedGirl"], 1);
    EXPECT_EQ(hall()["heldByTap"], true);
    EXPECT_NEAR(pos(ring()).x, center(figure(0)).x, 1);
    const double before = patience(1);
    run("wait 1");
    EXPECT_LT(patience(1), before) << "the first one's patience runs again";

    const Point spot = pos(figure(0));
    tap({380, 800});  // the wall: nowhere to sit
    run("wait 0.4");
    EXPECT_EQ(hall()["selectedGirl"], 0);
    EXPECT_EQ(hall()["seatedFlag"][0], false);
    EXPECT_EQ(pos(figure(0)).x, spot.x);
    EXPECT_EQ(ring()["visible"], false);
}

TEST_F(TapToMove, ATappedToolGoesToTheCustomerTappedNext) {
    open(3, 2, tapToMove());
    waitForArrival(1);
    tap(center(figure(1)));
    tap(chair(2));
    frames(20);
    ASSERT_EQ(hall()["seatedFlag"][1], true);
    const int needs = count("treatmentsLeft", 1);
    const int wrong = needs == 1 ? 2 : 1;

    const Point wrongHome = pos(tool(wrong));
    tap(wrongHome);
    EXPECT_EQ(hall()["selectedTool"], wrong);
    EXPECT_NEAR(pos(ring()).x, wrongHome.x, 1);
    tap(pos(tool(needs)));  // the other tool: that one is in hand now
    EXPECT_EQ(hall()["selectedTool"], needs);
    EXPECT_NEAR(pos(ring()).x, pos(tool(needs)).x, 1);
    EXPECT_EQ(pos(tool(wrong)).x, wrongHome.x);
    EXPECT_EQ(pos(tool(wrong)).y, wrongHome.y);

    tap(center(figure(1)));
    frames(1);
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall", "SpaView"])"));
}

TEST_F(TapToMove, TheWrongToolFliesBackAndDraggingStillWorks) {
    open(3, 2, tapToMove());
    waitForArrival(1);
    dragToStation(1, 5);  // a drag, as without the option
    frames(20);
    ASSERT_EQ(hall()["seatedFlag"][1], true);
    EXPECT_EQ(hall()["heldByTap"], false);
    const int needs = count("treatmentsLeft", 1);
    const int wrong = needs == 1 ? 2 : 1;
    const Point home = pos(tool(wrong));
    tap(home);
    tap(center(figure(1)));
    run("wait 0.4");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    EXPECT_EQ(pos(tool(wrong)).x, home.x);
    EXPECT_EQ(pos(tool(wrong)).y, home.y);
    EXPECT_EQ(hall()["selectedTool"], 0);
    giveTool(needs, 1);  // a drag
    frames(1);
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall", "SpaView"])"));
}

TEST_F(TapToMove, WithoutTheOptionATapHoldsNothing) {
    open(1, 3);
    EXPECT_EQ(hall()["tapToMove"], false);
    waitForArrival(0);
    tap(center(figure(0)));
    run("wait 0.4");
    EXPECT_EQ(hall()["selectedGirl"], 0);
    EXPECT_EQ(hall()["heldByTap"], false);
    EXPECT_EQ(ring()["visible"], false);
    tap(chair(4));
    frames(20);
    EXPECT_EQ(hall()["seatedFlag"][0], false);
}

TEST_F(TapToMove, APictureOfACustomerInHand) {
    open(6, 5, tapToMove());
    waitForArrival(3);
    run("wait 9");
    tap(center(figure(3)));
    run("wait 0.5");
    keepPicture(driver(), "hall_tap_held.png");
}

}  // namespace
}  // namespace glimmora::testing
