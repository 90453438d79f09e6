// The whole pimple treatment over the hall, from the first tap on the pimple to Done, the
// completion it ends with, and the skip button's way out.
#include "rooms/pimple_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Each test plays the real room through taps and drags, and `boardWidth` tells whether the popup
// is up: 0 while its layer is at scale 0, above 0 once it starts to grow.
class PimpleTreatment : public PimpleTest {
  protected:
    // The completion popup's board: its box is empty while the popup layer is at scale 0.
    double boardWidth() { return node("texture=Complete_Popup.png")["bbox"][2].get<double>(); }
};

TEST_F(PimpleTreatment, FromThePimpleToDoneAndBackToTheHall) {
    openOverHall();
    playUpTo(Step::Germs);
    ASSERT_FALSE(HasFatalFailure());
    // Germs 10 and 11 each take a full press, drag and lift. Germ 12 is left for below, so that
    // the ending can be timed from the moment it is picked.
    for (int g = 0; g < 2; ++g) {
        pressTool(5);
        const Pt finger = fingerFor(centre(mark(10 + g)), pimple_reach::kPicker);
        move(finger);
        lift(finger);
        wait(1.05);
    }
    EXPECT_EQ(boardWidth(), 0.0);

    pressTool(5);
    // Taken before the finger moves, so the sounds of the ending fall after it.
    const double picked = now();
    move(fingerFor(centre(mark(12)), pimple_reach::kPicker));
    EXPECT_EQ(room()["germsDone"], 3);
    EXPECT_EQ(tool(5)["opacity"], 254);
    // 1.1 s is past the thanks line, due at 1.0 s, but short of the popup, due a second after the
    // line.
    wait(1.1);
    const double thanks = firstEffect("WOW MY PIMPLE IS GONE THANK YOU FOR THE HELP .mp3", picked);
    EXPECT_NEAR(thanks - picked, 1.0, 2.0 / 60);
    EXPECT_EQ(node("texture=skipBtn.png")["scale"][0], 0.0);
    EXPECT_EQ(boardWidth(), 0.0);  // the popup waits a second
    wait(1.0);
    EXPECT_GT(boardWidth(), 0.0);
    EXPECT_NEAR(firstEffect("PARTICLE.mp3", picked) - thanks, 1.0, 2.0 / 60);
    const json sparkle = burst();
    EXPECT_TRUE(sparkle["phase"].get<bool>());
    EXPECT_EQ(sparkle["point"], json::array({384.0, 512.0}));
    // About 2.6 s after the pick, the popup has had its half second to grow and stands at 1.2
    // times its image.
    wait(0.5);
    const json board = node("texture=Complete_Popup.png");
    EXPECT_NEAR(board["bbox"][2].get<double>(), 1.2 * board["size"][0].get<double>(), 1e-3);

    tapDone();
    frames(1);
    EXPECT_EQ(state()["stack"], json::array({"Hall"}));
}

TEST_F(PimpleTreatment, EachToolIsUsedOnceAndTheTrayEndsUnusable) {
    open();
    playUpTo(Step::Done);
    ASSERT_FALSE(HasFatalFailure());
    for (int d = 1; d <= 5; ++d) {
        EXPECT_EQ(tool(d)["opacity"], 254) << "tool " << d;
        EXPECT_TRUE(tool(d)["shown"].get<bool>()) << "tool " << d;
    }
    for (int m = 1; m <= 9; ++m) {
        const json gone = mark(m);
        // A mark may be gone in either of two ways: moved beyond the right edge at 768, or faded
        // to opacity 0 where it stood.
        const bool parked = gone["world"][0].get<double>() > 768;
        EXPECT_TRUE(parked || gone["opacity"].get<int>() == 0) << "mark " << m;
    }
    EXPECT_TRUE(nodes("class=Skeleton shown=true").size() == 3u);  // parked, far away
    for (const json& germ : nodes("class=Skeleton")) EXPECT_GT(pos(germ).x, 768);
    const json r = room();
    EXPECT_EQ(r["voicePlayed"], json::array({true, true, true, true, true}));
    EXPECT_EQ(r["selectedTool"], 0);
}

TEST_F(PimpleTreatment, TheSkipButtonCostsTenCoinsAndReturnsToTheHall) {
    // Stored before the room opens; the skip then leaves 25 - 10 = 15.
    run("store-set CoinCollect int 25");
    openOverHall(3, 4);
    EXPECT_EQ(state()["store"]["SkipBtnTrue"], 1);
    playUpTo(Step::Suction);  // mid-treatment
    ASSERT_FALSE(HasFatalFailure());
    tap(centre(node("texture=skipBtn.png")));
    frames(1);
    EXPECT_EQ(state()["store"]["CoinCollect"], 15);
    EXPECT_EQ(state()["stack"], json::array({"Hall"}));
}

}  // namespace
}  // namespace glimmora::testing
