// The pimple room's held tools: what follows the finger while a tool is held and what the
// lift puts back, the tool that stays held after its step is done, that the held tube stays on
// the screen, and the sparkle each step ends with (where, and how long after the touch that did
// it).
#include <string>
#include <vector>

#include "common/screen_pixels.h"
#include "rooms/pimple_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class PimpleHeld : public PimpleTest {
  protected:
    void SetUp() override { open(1, 4); }  // level 4: the skip button is shown
    // Arrows shown on the screen (the parked ones are shown too, far away).
    int arrowsInView() {
        int n = 0;
        for (const json& a : nodes("texture=Hint_Arrow.png shown=true")) n += pos(a).x < 768;
        return n;
    }
    // The spray can, whichever of its two frames it shows.
    json sprayCan() {
        const json puffing = nodes("texture=Panel_tool_use3_1.png");
        return puffing.empty() ? node("texture=Panel_tool_use3_2.png") : puffing.front();
    }
};

// ---- holding and putting back ----

struct HeldCase {
    const char* name;
    int tool;
    Step availableFrom;
    Pt finger;  // away from every target
    const char* held;
    Pt heldAt;
    float rotation;
    int arrowsHeld;   // the arrows that show the tool's targets while it is held
    int arrowsAfter;  // and after the lift
};

class PimpleHoldTool : public PimpleHeld, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(PimpleHoldTool, FollowsTheFingerAndGoesBackOnTheLift) {
    const HeldCase c = GetParam();
    playUpTo(c.availableFrom);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(c.tool);
    move(c.finger);
    wait(0.15);  // the hint has grown
    json held = node(std::string("texture=") + c.held);
    EXPECT_TRUE(held["shown"].get<bool>());
    EXPECT_NEAR(pos(held).x, c.heldAt.x, 1e-3);
    EXPECT_NEAR(pos(held).y, c.heldAt.y, 1e-3);
    EXPECT_EQ(held["rotation"], c.rotation);
    EXPECT_EQ(room()["selectedTool"], c.tool);
    EXPECT_FALSE(tool(c.tool)["visible"].get<bool>());
    EXPECT_EQ(hint(c.tool)["scale"][0], 1.5);
    EXPECT_FALSE(skip()["visible"].get<bool>());
    EXPECT_EQ(menu()["pos"][0], 100000000.0);
    EXPECT_EQ(arrowsInView(), c.arrowsHeld);

    lift(c.finger);
    held = node(std::string("texture=") + c.held);
    EXPECT_FALSE(held["visible"].get<bool>());
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_TRUE(tool(c.tool)["visible"].get<bool>());
    EXPECT_EQ(tool(c.tool)["opacity"], 255);  // nothing was done: still to be used
    EXPECT_EQ(hint(c.tool)["scale"][0], 0.0);
    EXPECT_TRUE(skip()["visible"].get<bool>());
    EXPECT_EQ(menu()["pos"], json::array({70.0, 970.0}));
    EXPECT_EQ(arrowsInView(), c.arrowsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, PimpleHoldTool,
    ::testing::Values(
        // The tube lies turned, its cap 100 above the finger.
        HeldCase{"Ointment",
                 1,
                 Step::Ointment,
                 {384, 420},
                 "Panel_tool_use1.png",
                 {384, 520},
                 -80,
                 1,
                 1},
        HeldCase{
            "Suction", 2, Step::Suction, {100, 500}, "Panel_tool_use2.png", {100, 400}, 0, 2, 0},
        HeldCase{"Spray", 3, Step::Spray, {700, 700}, "Panel_tool_use3_2.png", {700, 800}, 0, 3, 0},
        HeldCase{
            "Picker", 5, Step::Germs, {700, 700}, "Panel_tool_use5_2.png", {730, 840}, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The ointment tube stands on its cap over the marks at the top of the skin: its far end must
// not run off the top of the screen, held there or dabbing.
TEST_F(PimpleHeld, TheOintmentTubeStaysOnTheScreenOverTheTopMarks) {
    // Pixels of the tube (its dark outline or its green) along the top rows, from x0 to x1.
    const auto tubeAtTheTop = [&](const char* shot, float x0, float x1) {
        const ScreenPixels frame(driver(), shot);
        int n = 0;
        for (float y = 1020; y < 1024; ++y) {
            for (float x = x0; x <= x1; ++x) {
                const auto c = frame.at(x, y);
                n += ScreenPixels::luma(c) < 0.45f || c[1] > c[0] + 40;
            }
        }
        return n;
    };
    playUpTo(Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(1);
    // As high as the finger goes to dab mark 1, but right of mark 2: held, not dabbing.
    const Pt dabFinger = fingerFor(centre(mark(1)), pimple_reach::kOintment);
    move({600, dabFinger.y});
    EXPECT_EQ(room()["selectedTool"], 1);
    EXPECT_EQ(tubeAtTheTop("held.png", 540, 660), 0);

    move(dabFinger);
    EXPECT_EQ(room()["selectedTool"], 0);  // it dabs
    const json tube = node("texture=Panel_tool_use1.png");
    ASSERT_TRUE(tube["shown"].get<bool>());
    EXPECT_EQ(tubeAtTheTop("dab.png", pos(tube).x - 60, pos(tube).x + 60), 0);
}

TEST_F(PimpleHeld, TheSprayStaysHeldAfterItsThirdHitAndGoesBackUsedUp) {
    playUpTo(Step::Spray);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(3);
    Pt finger{};
    for (int m : {5, 6, 7}) {
        finger = fingerFor(centre(mark(m)), pimple_reach::kSpray);
        move(finger);
    }
    EXPECT_EQ(room()["sprayDone"], 3);
    move({700, 700});
    EXPECT_EQ(room()["selectedTool"], 3);
    EXPECT_TRUE(sprayCan()["shown"].get<bool>());
    EXPECT_EQ(tool(3)["opacity"], 254);
    EXPECT_TRUE(tool(4)["shown"].get<bool>());
    EXPECT_FALSE(node("texture=Panel_tool_shadow4.png")["visible"].get<bool>());
    EXPECT_EQ(node("texture=Cut_dumy_machin.png")["opacity"], 255);

    lift({700, 700});
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_TRUE(tool(3)["visible"].get<bool>());
    EXPECT_EQ(tool(3)["opacity"], 254);
    EXPECT_FALSE(sprayCan()["visible"].get<bool>());
    // Used up. (The armed laser target lies over slot 3 too: this press reaches the laser.)
    pressTool(3);
    wait(0.15);
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_EQ(hint(3)["scale"][0], 0.0);
}

// ---- the sparkle at the end of each step ----

struct BurstCase {
    const char* name;
    Step availableFrom;
    // Everything up to the touch that finishes the work, and that touch.
    void (*prepare)(PimplePlayer&);
    void (*finish)(PimplePlayer&);
    Pt at;
    double delay;  // seconds after that touch
};

void moveOnto(PimplePlayer& p, int m, Pt reach) {
    p.touch("move", fingerFor(PimplePlayer::middle(p.mark(m)), reach));
}

void pickGermsBefore(PimplePlayer& p, int germ) {
    for (int g = 1; g < germ; ++g) {
        p.pressTool(5);
        moveOnto(p, 9 + g, pimple_reach::kPicker);
        p.wait(1.05);  // the lift was lost while touch was off
    }
    p.pressTool(5);
}

class PimpleStepBurst : public PimpleHeld, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(PimpleStepBurst, SparklesWhereTheStepWorked) {
    const BurstCase c = GetParam();
    playUpTo(c.availableFrom);
    ASSERT_FALSE(HasFatalFailure());
    c.prepare(play_);
    const double touched = now();
    c.finish(play_);
    wait(c.delay + 0.1);
    const std::vector<double> sparkles = effectTimes("PARTICLE 1.mp3", touched);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_NEAR(sparkles[0] - touched, c.delay, 2.0 / 60);
    const json b = burst();
    EXPECT_FALSE(b["phase"].get<bool>());
    EXPECT_NEAR(b["point"][0].get<double>(), c.at.x, 1e-3);
    EXPECT_NEAR(b["point"][1].get<double>(), c.at.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PimpleStepBurst,
    ::testing::Values(BurstCase{"Ointment",
                                Step::Ointment,
                                [](PimplePlayer& p) { p.pressTool(1); },
                                [](PimplePlayer& p) { moveOnto(p, 2, pimple_reach::kOintment); },
                                {306.249, 763.569},
                                3.5},
                      BurstCase{
                          "Suction",
                          Step::Suction,
                          [](PimplePlayer& p) {
                              p.pressTool(2);
                              p.moves(fingerFor(p.middle(p.mark(3)), pimple_reach::kSuction), 51);
                              p.moves(fingerFor(p.middle(p.mark(4)), pimple_reach::kSuction), 50);
                          },
                          [](PimplePlayer& p) { moveOnto(p, 4, pimple_reach::kSuction); },
                          {379.083, 262.376},
                          0},
                      BurstCase{"SprayMark5",
                                Step::Spray,
                                [](PimplePlayer& p) { p.pressTool(3); },
                                [](PimplePlayer& p) { moveOnto(p, 5, pimple_reach::kSpray); },
                                {391.078, 518.052},
                                0.7},
                      BurstCase{"SprayMark6",
                                Step::Spray,
                                [](PimplePlayer& p) { p.pressTool(3); },
                                [](PimplePlayer& p) { moveOnto(p, 6, pimple_reach::kSpray); },
                                {324.187, 419.066},
                                0.7},
                      BurstCase{"SprayMark7",
                                Step::Spray,
                                [](PimplePlayer& p) { p.pressTool(3); },
                                [](PimplePlayer& p) { moveOnto(p, 7, pimple_reach::kSpray); },
                                {451.917, 307.330},
                                0.7},
                      // After the spray's last sparkle: a pending one would take the laser's point.
                      BurstCase{"Laser",
                                Step::Laser,
                                [](PimplePlayer& p) { p.wait(0.8); },
                                [](PimplePlayer& p) { p.touch("down", p.laserSlot()); },
                                {384, 512},
                                2},
                      BurstCase{"Germ1",
                                Step::Germs,
                                [](PimplePlayer& p) { pickGermsBefore(p, 1); },
                                [](PimplePlayer& p) { moveOnto(p, 10, pimple_reach::kPicker); },
                                {426.955, 547.012},
                                0},
                      BurstCase{"Germ2",
                                Step::Germs,
                                [](PimplePlayer& p) { pickGermsBefore(p, 2); },
                                [](PimplePlayer& p) { moveOnto(p, 11, pimple_reach::kPicker); },
                                {321.162, 468.127},
                                0},
                      BurstCase{"Germ3",
                                Step::Germs,
                                [](PimplePlayer& p) { pickGermsBefore(p, 3); },
                                [](PimplePlayer& p) { moveOnto(p, 12, pimple_reach::kPicker); },
                                {483.904, 372.167},
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimmora::testing
