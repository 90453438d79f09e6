// The pimple room's tray: which tools can be taken when, the voice lines, and each tool's
// rule over its marks (the ointment, the suction counts, the spray counts, the laser target,
// the germ picks).
#include <string>
#include <vector>

#include "common/screen_pixels.h"
#include "rooms/pimple_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Indexed by tool number, 1 to 5; entry 0 only fills the place. The names are compared with the
// log as text, so their spelling and the space before the dot have to stay as they are.
constexpr const char* kVoices[6] = {"",
                                    "APPLY THE OINEMTN .mp3",
                                    "REMOVE THE UNWANTED THINGS .mp3",
                                    "SPRAY SOME ANTISEPTIC LIQUID .mp3",
                                    "USE THE LASER LIGHT .mp3",
                                    "REMOVE THE GERMS .mp3"};

// Gives each test a fresh room at look 1. The tests then play the real steps up to the one they
// need, so a failure in an earlier step shows up as a fatal failure before their own checks start.
class PimpleTools : public PimpleTest {
  protected:
    void SetUp() override { open(1, 4); }  // level 4: the skip button is shown
};

// ---- availability and voice lines ----

class PimpleNotYetAvailable : public PimpleTools, public ::testing::WithParamInterface<int> {};

// At the ointment step only tool 1 can be used. A press on a later tool must leave no trace: no
// selection, no hint, no tap sound and no voice line.
TEST_P(PimpleNotYetAvailable, PressingTheIconDoesNothing) {
    const int d = GetParam();
    playUpTo(Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    const double before = now();
    pressTool(d);
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_EQ(hint(d)["scale"][0], 0.0);
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 0);
    EXPECT_EQ(effectsPlayed(kVoices[d], before), 0);
    move({384, 500});
    EXPECT_EQ(tool(d)["visible"], false);  // nothing was picked up to hide or show
    lift({384, 500});
}

// Tool 1 is left out because it is the one that can be used at this stage.
INSTANTIATE_TEST_SUITE_P(Tools, PimpleNotYetAvailable, ::testing::Values(2, 3, 4, 5),
                         [](const auto& info) { return "Tool" + std::to_string(info.param); });

// The laser has no case of this kind: its icon is not picked up, so its voice line is tested
// through its tap instead.
struct VoiceCase {
    const char* name;
    int tool;
    Step availableFrom;
};

class PimpleFirstPressVoice : public PimpleTools,
                              public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(PimpleFirstPressVoice, PlaysOnlyOnTheFirstPress) {
    const VoiceCase c = GetParam();
    playUpTo(c.availableFrom);
    ASSERT_FALSE(HasFatalFailure());
    // Taken after the earlier steps and before the first press, so the counts below leave out the
    // sounds those steps made.
    const double before = now();
    for (int i = 0; i < 2; ++i) {
        pressTool(c.tool);
        EXPECT_EQ(room()["selectedTool"], c.tool);
        EXPECT_EQ(room()["currentVoice"], c.tool);
        // No move comes between press and lift, so the tool does no work and the second press
        // finds it still usable.
        lift(centre(tool(c.tool)));
        EXPECT_EQ(room()["selectedTool"], 0);
    }
    // Two presses give two tap sounds but one voice line, while currentVoice names the tool both
    // times.
    EXPECT_EQ(effectsPlayed(kVoices[c.tool], before), 1);
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 2);
    EXPECT_EQ(tool(c.tool)["opacity"], 255);  // a press and a lift use nothing up
}

INSTANTIATE_TEST_SUITE_P(Tools, PimpleFirstPressVoice,
                         ::testing::Values(VoiceCase{"Ointment", 1, Step::Ointment},
                                           VoiceCase{"Suction", 2, Step::Suction},
                                           VoiceCase{"Spray", 3, Step::Spray},
                                           VoiceCase{"Picker", 5, Step::Germs}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PimpleTools, TheLaserSpeaksOnItsTap) {
    playUpTo(Step::Laser);
    ASSERT_FALSE(HasFatalFailure());
    const double before = now();
    tapLaser();
    EXPECT_EQ(effectsPlayed(kVoices[4], before), 1);
    EXPECT_EQ(room()["currentVoice"], 4);
}

TEST_F(PimpleTools, TheLaserIconIsNeverPickedUp) {
    // Slot 4 shows its top above the bottom edge; its right end lies outside the laser target.
    const auto pressIconOnly = [&](const char* stage) {
        const json icon = tool(4);
        const json target = node("texture=Cut_dumy_machin.png");
        const Pt p{centre(icon).x + 40, 30};
        // These two checks prove the point is a fair one: right of the laser target yet still
        // inside the icon. If the layout changed and the target reached this far, the tap would
        // test the wrong thing.
        ASSERT_GT(p.x, target["bbox"][0].get<float>() + target["bbox"][2].get<float>()) << stage;
        ASSERT_LT(p.x, icon["bbox"][0].get<float>() + icon["bbox"][2].get<float>()) << stage;
        const double before = now();
        tap(p);
        EXPECT_EQ(room()["selectedTool"], 0) << stage;
        EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 0) << stage;
        EXPECT_EQ(effectsPlayed(kVoices[4], before), 0) << stage;
        // The tray tells its states apart by opacity: 255 is a tool ready for use, 254 one that is
        // not ready yet or is used up. For the laser icon it stays 254 at each stage tried here.
        EXPECT_EQ(tool(4)["opacity"], 254) << stage;
    };
    constexpr Step kStages[] = {Step::Ointment, Step::Suction, Step::Spray,
                                Step::Laser,    Step::Germs,   Step::Done};
    Step played = Step::Pimple;
    // One room is carried through the stages: each round plays only the steps between the last
    // stage and this one. The first round plays the pimple and the lens to reach the ointment.
    for (Step stage : kStages) {
        playSteps(played, stage);
        ASSERT_FALSE(HasFatalFailure());
        played = stage;
        pressIconOnly(std::to_string(static_cast<int>(stage)).c_str());
    }
    EXPECT_TRUE(tool(4)["shown"].get<bool>());  // shown since the spray, never usable
}

// The tray holds the laser so low that only the top of its slot shows: the handset must show
// whole there, not cut by the bottom edge of the screen.
TEST_F(PimpleTools, TheLaserIconShowsWholeAboveTheBottomEdge) {
    playUpTo(Step::Laser);
    ASSERT_FALSE(HasFatalFailure());
    const json icon = tool(4);
    ASSERT_TRUE(icon["shown"].get<bool>());
    // The picture is taken once here, so the pixel counts below read the same frame.
    const ScreenPixels frame(driver(), "laser_icon.png");
    // The handset's pink against the tray's violet and the background's pale pink.
    const auto handset = [&](float y) {
        int n = 0;
        const float x0 = icon["bbox"][0].get<float>();
        for (float x = x0; x < x0 + icon["bbox"][2].get<float>(); ++x) {
            const auto c = frame.at(x, y);
            // Red has to lead green by more than 90 and blue by more than 40. A pixel of 230, 100,
            // 150 counts; a paler 250, 200, 210 does not, as red leads green by only 50.
            n += c[0] > c[1] + 90 && c[0] > c[2] + 40;
        }
        return n;
    };
    int shown = 0;
    // Samples 20 rows, y = 4, 8 and so on to 80, so the limit of 100 asks for a little over five
    // handset pixels a row on average. Without this check an empty slot would pass the one on the
    // bottom rows.
    for (float y = 4; y < 84; y += 4) shown += handset(y);
    EXPECT_GT(shown, 100) << "the handset is not in its slot";
    EXPECT_EQ(handset(0) + handset(1) + handset(2), 0) << "the bottom edge cuts the handset";
}

// A lift right after the press, while the hint is still growing, still puts the hint away.
TEST_F(PimpleTools, AQuickLiftPutsTheGrowingHintAway) {
    playUpTo(Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(1);
    EXPECT_GT(hint(1)["actions"].get<int>(), 0);  // growing for 0.1 s
    lift(centre(tool(1)));
    // Longer than the 0.1 s of growth, so a growth action that outlived the lift would have
    // brought the hint back by now. That is why both the scale and the count of running actions
    // are checked.
    wait(0.3);
    EXPECT_EQ(hint(1)["scale"][0], 0.0);
    EXPECT_EQ(hint(1)["actions"], 0);
}

TEST_F(PimpleTools, AQuickLiftOfTheLensPutsItsHintAway) {
    // The tap makes the lens usable; before that a press on it would not test its hint.
    tapPimple();
    press(centre(node("texture=Pimple_Tool.png")));
    lift(centre(node("texture=Pimple_Tool.png")));
    wait(0.3);
    EXPECT_EQ(node("texture=Hint_start.png")["scale"][0], 0.0);
}

// ---- ointment ----

TEST_F(PimpleTools, TheOintmentReleasedOffTargetGoesBackAndStaysAvailable) {
    playUpTo(Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(1);
    // Right after the press the scale may still be 0 while the growth runs, so either a running
    // action or a scale above 0 counts as a hint on its way.
    EXPECT_GT(hint(1)["actions"].get<int>() + hint(1)["scale"][0].get<double>(), 0);
    move({384, 420});
    EXPECT_TRUE(node("texture=Panel_tool_use1.png")["shown"].get<bool>());
    EXPECT_FALSE(tool(1)["visible"].get<bool>());
    EXPECT_FALSE(skip()["visible"].get<bool>());
    // The menu is put out of the way by moving it far off the screen, not by hiding it, so its
    // position is what tells whether it is back.
    EXPECT_EQ(menu()["pos"][0], 100000000.0);
    lift({384, 420});

    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_FALSE(node("texture=Panel_tool_use1.png")["visible"].get<bool>());
    EXPECT_TRUE(tool(1)["visible"].get<bool>());
    EXPECT_EQ(tool(1)["opacity"], 255);
    EXPECT_EQ(hint(1)["scale"][0], 0.0);
    EXPECT_TRUE(skip()["visible"].get<bool>());
    EXPECT_EQ(menu()["pos"], json::array({70.0, 970.0}));
    bool arrowBack = false;
    // Parked arrows count as shown too, so being shown proves nothing by itself. The loop looks
    // for one that stands at its own x, within a thousandth.
    for (const json& a : nodes("texture=Hint_Arrow.png shown=true"))
        arrowBack |= std::abs(pos(a).x - 265.293f) < 1e-3f;
    EXPECT_TRUE(arrowBack);
    EXPECT_EQ(mark(1)["opacity"], 255);

    applyOintment();  // it still works
}

TEST_F(PimpleTools, TheOintmentOnAMarkLocksTouchForThreeAndAHalfSeconds) {
    playUpTo(Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    const double before = now();
    pressTool(1);
    const Pt finger = fingerFor(centre(mark(2)), pimple_reach::kOintment);
    // Read before the move, since the move itself is the hit; the times of the dabs are measured
    // from here.
    const double hit = now();
    move(finger);
    // The tool is let go by the hit, not by the lift, which comes while touch is off.
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_FALSE(room()["touchEnabled"].get<bool>());
    EXPECT_EQ(tool(1)["opacity"], 254);
    lift(finger);
    // Stops a little short of the 3.5 s lock, so touch must still be off and the suction pipe not
    // ready. The 0.25 s wait further down steps past the end of the lock.
    wait(3.3);
    EXPECT_EQ(tool(2)["opacity"], 254);
    EXPECT_FALSE(room()["touchEnabled"].get<bool>());
    const std::vector<double> dabs = effectTimes("cream put.mp3", before);
    ASSERT_EQ(dabs.size(), 2u);
    // The dabs are due 0.5 s and 2.0 s after the hit; two frames of slack allow for events landing
    // on frame boundaries.
    EXPECT_NEAR(dabs[0] - hit, 0.5, 2.0 / 60);
    EXPECT_NEAR(dabs[1] - hit, 2.0, 2.0 / 60);
    EXPECT_EQ(mark(1)["opacity"], mark(2)["opacity"]);  // both fade together
    EXPECT_LT(mark(1)["opacity"].get<int>(), 255);
    wait(0.25);
    EXPECT_EQ(tool(2)["opacity"], 255);
    EXPECT_TRUE(tool(2)["shown"].get<bool>());
    EXPECT_TRUE(room()["touchEnabled"].get<bool>());
    EXPECT_TRUE(skip()["visible"].get<bool>());
    EXPECT_EQ(effectsPlayed("PARTICLE 1.mp3", before), 1);
    wait(0.2);
    EXPECT_EQ(mark(1)["opacity"], 0);
}

// ---- suction pipe ----

// Finger positions that put the suction box over one mark only, or over both.
Pt suctionOver(Pt mark, float dx) {
    // Shifts the wanted centre of the suction box by dx, then turns it into the finger position
    // that puts the box there. The marks are close together, so a shift away from the neighbour
    // keeps the box off it.
    return fingerFor({mark.x + dx, mark.y}, pimple_reach::kSuction);
}

struct SuckCase {
    const char* name;
    int mark;
    float dx;  // the box's centre this far right of the mark
};

class PimpleSuckOneMark : public PimpleTools, public ::testing::WithParamInterface<SuckCase> {};

// Up to the 50th event the opacity reads 256 - 5n: 251 after 1, 206 after 10, 6 after 50. The 51st
// leaves it at 5, parks the mark far away and counts it as done.
TEST_P(PimpleSuckOneMark, TakesFiftyOneMoveEventsFiveOpacityStepsEach) {
    const SuckCase c = GetParam();
    playUpTo(Step::Suction);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(2);
    const Pt finger = suctionOver(centre(mark(c.mark)), c.dx);
    moves(finger, 1);
    EXPECT_EQ(mark(c.mark)["opacity"], 251);
    moves(finger, 9);
    EXPECT_EQ(mark(c.mark)["opacity"], 206);
    moves(finger, 40);
    EXPECT_EQ(mark(c.mark)["opacity"], 6);
    EXPECT_EQ(room()["suctionDone"], 0);
    moves(finger, 1);
    const json gone = mark(c.mark);
    EXPECT_EQ(gone["opacity"], 5);
    EXPECT_EQ(gone["pos"], json::array({10000.0, 10000.0}));
    EXPECT_EQ(room()["suctionDone"], 1);
    // 7 less the mark gives its neighbour: 3 turns into 4 and 4 into 3.
    EXPECT_EQ(mark(7 - c.mark)["opacity"], 255);  // the other one untouched
    lift(finger);
}

INSTANTIATE_TEST_SUITE_P(Marks, PimpleSuckOneMark,
                         ::testing::Values(SuckCase{"Mark3", 3, -60}, SuckCase{"Mark4", 4, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box is centred halfway between the marks and covers both. The whole job takes 101 events,
// not 102, because the 51st finishes mark 3 and starts mark 4.
TEST_F(PimpleTools, ThePipeOverBothMarksSucksMarkThreeFirst) {
    playUpTo(Step::Suction);
    ASSERT_FALSE(HasFatalFailure());
    const Pt m3 = centre(mark(3)), m4 = centre(mark(4));
    const Pt finger = fingerFor({(m3.x + m4.x) / 2, (m3.y + m4.y) / 2}, pimple_reach::kSuction);
    const double before = now();
    pressTool(2);
    moves(finger, 50);
    EXPECT_EQ(mark(3)["opacity"], 6);
    EXPECT_EQ(mark(4)["opacity"], 255);
    moves(finger, 1);
    EXPECT_EQ(room()["suctionDone"], 1);
    // The rest of that move event already works on mark 4.
    EXPECT_EQ(mark(4)["opacity"], 252);
    // With the shared event this makes 50 for mark 4, one short of the 51 it needs, so the spray
    // is not ready yet. The single event after it completes the step.
    moves(finger, 49);
    EXPECT_EQ(tool(3)["opacity"], 254);
    moves(finger, 1);
    EXPECT_EQ(tool(3)["opacity"], 255);
    EXPECT_TRUE(tool(3)["shown"].get<bool>());
    EXPECT_EQ(tool(2)["opacity"], 254);
    EXPECT_EQ(room()["selectedTool"], 2);  // held until the lift
    // The count goes back to 0 when the second mark is done, so it does not read 2 here; the
    // spray's opacity is what shows that the step is over.
    EXPECT_EQ(room()["suctionDone"], 0);
    const json sparkle = burst();
    EXPECT_NEAR(sparkle["point"][0].get<double>(), 379.083, 1e-3);
    EXPECT_NEAR(sparkle["point"][1].get<double>(), 262.376, 1e-3);

    // The pipe's sound loops from the first move and stops at the lift.
    const json log = run("log " + std::to_string(before - 1e-5));
    // 0 stands for no start seen yet. A second start of the loop finds it already set and fails
    // the check inside the loop.
    unsigned loopId = 0;
    for (const json& e : log["sounds"])
        if (e["op"] == "effect" && e["file"] == "New_sound_Pipe.mp3") {
            EXPECT_TRUE(e["loop"].get<bool>());
            EXPECT_EQ(loopId, 0u) << "started twice";
            loopId = e["id"].get<unsigned>();
        }
    EXPECT_NE(loopId, 0u);
    lift(finger);
    bool stopped = false;
    // The log is fetched again because the first copy ends before the lift. Its start lies a hair
    // before the press, since to_string keeps six decimals and rounding could otherwise cut off
    // the first entries. The stop is matched by id, so ending some other sound would not count.
    const json after = run("log " + std::to_string(before - 1e-5));
    for (const json& e : after["sounds"]) stopped |= e["op"] == "stop-effect" && e["id"] == loopId;
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(tool(2)["visible"].get<bool>());
    EXPECT_EQ(tool(2)["opacity"], 254);
    const double again = now();
    pressTool(2);  // used up
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", again), 0);
}

struct StayCase {
    const char* name;
    Pt finger;
};

class PimplePipeStaysPut : public PimpleTools, public ::testing::WithParamInterface<StayCase> {};

// Suction goes by move events while the pipe's box is on a mark, not by where the finger is. One
// event on mark 3 leaves 251; ten more with the finger elsewhere take off 50 and leave 201, with
// the pipe unmoved.
TEST_P(PimplePipeStaysPut, AndKeepsSuckingWhereItIs) {
    const StayCase c = GetParam();
    playUpTo(Step::Suction);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(2);
    moves(suctionOver(centre(mark(3)), -60), 1);
    const json head = node("texture=Panel_tool_use2.png");
    EXPECT_EQ(mark(3)["opacity"], 251);
    moves(c.finger, 10);
    EXPECT_EQ(node("texture=Panel_tool_use2.png")["pos"], head["pos"]);
    EXPECT_EQ(mark(3)["opacity"], 201);
    lift(c.finger);
}

// The limits are inclusive: a finger at y 530 or above, or at x 0, leaves the pipe where it is.
// The next test covers the near side of both, y 529 and x 1.
INSTANTIATE_TEST_SUITE_P(Fingers, PimplePipeStaysPut,
                         ::testing::Values(StayCase{"AboveTheLine", {300, 531}},
                                           StayCase{"OnTheLine", {300, 530}},
                                           StayCase{"HighUp", {600, 900}},
                                           StayCase{"AtTheLeftEdge", {0, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PimpleTools, ThePipeFollowsTheFingerBelowTheLine) {
    playUpTo(Step::Suction);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(2);
    move({300, 529});
    // The pipe's head hangs 100 below the finger, so 529 gives 429, and 200 gives 100 further
    // down.
    EXPECT_EQ(node("texture=Panel_tool_use2.png")["pos"], json::array({300.0, 429.0}));
    move({1, 200});
    EXPECT_EQ(node("texture=Panel_tool_use2.png")["pos"], json::array({1.0, 100.0}));
    lift({1, 200});
}

// ---- spray ----

struct SprayCase {
    const char* name;
    int mark;
    double holdSeconds;  // moves over the mark every frame for this long
    // The expected sprayDone, which counts hits and not marks: mark 5 alone can bring it to 3.
    int counted;
};

class PimpleSprayHold : public PimpleTools, public ::testing::WithParamInterface<SprayCase> {};

TEST_P(PimpleSprayHold, CountsMarkFiveAgainAfterItsRearmButMarksSixAndSevenOnce) {
    const SprayCase c = GetParam();
    playUpTo(Step::Spray);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(3);
    const Pt finger = fingerFor(centre(mark(c.mark)), pimple_reach::kSpray);
    // One event a frame at 60 frames a second, with the fraction dropped: 1.48 s gives 88 events.
    // Mark 5 counts at once and then about every 0.7 s, so 0.65 s gives one hit, 0.8 s two and
    // 1.48 s three.
    moves(finger, static_cast<int>(c.holdSeconds * 60));
    EXPECT_EQ(room()["sprayDone"], c.counted);
    lift(finger);
}

INSTANTIATE_TEST_SUITE_P(Marks, PimpleSprayHold,
                         ::testing::Values(SprayCase{"Mark5BeforeItsRearm", 5, 0.65, 1},
                                           SprayCase{"Mark5AfterItsRearm", 5, 0.8, 2},
                                           SprayCase{"Mark5UntilItFades", 5, 1.3, 2},
                                           // Re-armed 0.7 s after its second count, it counts
                                           // a third time just before it is parked.
                                           SprayCase{"Mark5ThroughItsWholeFade", 5, 1.48, 3},
                                           SprayCase{"Mark6", 6, 1.4, 1},
                                           SprayCase{"Mark7", 7, 1.4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReturnCase {
    const char* name;
    int mark;
    double after;  // seconds between the first hit and the return
    int counted;
};

class PimpleSprayReturn : public PimpleTools, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PimpleSprayReturn, CountsOnlyMarkFiveWhileItFades) {
    const ReturnCase c = GetParam();
    playUpTo(Step::Spray);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(3);
    // Worked out once, before the first hit. A faded mark is parked far away, and asking for its
    // centre then would send the finger after it instead of back to the old spot.
    const Pt on = fingerFor(centre(mark(c.mark)), pimple_reach::kSpray);
    moves(on, 1);
    const Pt off{700, 700};
    // The first hit and these events together fill the gap. For 1.0 s that is 1 + 59 frames, so
    // the return lands 60 frames after the hit.
    moves(off, static_cast<int>(c.after * 60) - 1);
    moves(on, 1);
    EXPECT_EQ(room()["sprayDone"], c.counted);
    lift(on);
}

// Mark 5 counts again only between its re-arming and its parking: 0.6 s is too early, 1.0 s is in
// time and at 1.6 s the mark is gone. Marks 6 and 7 are still there at 1.0 s but do not count
// twice.
INSTANTIATE_TEST_SUITE_P(Marks, PimpleSprayReturn,
                         ::testing::Values(ReturnCase{"Mark5TooSoon", 5, 0.6, 1},
                                           ReturnCase{"Mark5WhileFading", 5, 1.0, 2},
                                           ReturnCase{"Mark5Gone", 5, 1.6, 1},
                                           ReturnCase{"Mark6WhileFading", 6, 1.0, 1},
                                           ReturnCase{"Mark7WhileFading", 7, 1.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PimpleTools, ASprayedMarkFadesAfterOneSecondAndIsParked) {
    playUpTo(Step::Spray);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(3);
    const double before = now();
    moves(fingerFor(centre(mark(6)), pimple_reach::kSpray), 1);
    // The can is let go at once, so the rest shows that the fade runs by itself, without the spray
    // being held over the mark.
    lift({700, 700});
    EXPECT_EQ(effectsPlayed("spray.mp3", before), 1);
    // The waits step through the fade: just under 1 s the mark is still whole, near 1.25 s it is
    // partly faded, and past 1.5 s it is parked.
    wait(0.95);
    EXPECT_EQ(mark(6)["opacity"], 255);
    wait(0.3);
    EXPECT_LT(mark(6)["opacity"].get<int>(), 255);
    wait(0.3);
    EXPECT_EQ(mark(6)["pos"], json::array({10000.0, 10000.0}));
    EXPECT_EQ(effectsPlayed("PARTICLE 1.mp3", before), 1);
}

// ---- laser ----

class PimpleLaserTooSoon : public PimpleTools, public ::testing::WithParamInterface<int> {};

TEST_P(PimpleLaserTooSoon, TheTargetIsDeadBeforeThreeSprayHits) {
    const int hits = GetParam();
    playUpTo(Step::Spray);
    ASSERT_FALSE(HasFatalFailure());
    if (hits > 0) {
        pressTool(3);
        // One event on each mark, starting from mark 5, gives one hit each: for two hits, marks 5
        // and 6. Moving on at once keeps mark 5 from counting again.
        for (int m = 5; m < 5 + hits; ++m)
            moves(fingerFor(centre(mark(m)), pimple_reach::kSpray), 1);
        lift({700, 700});
    }
    // Makes sure the test stands on the number of hits it is named for before the target is tried.
    ASSERT_EQ(room()["sprayDone"], hits);
    const double before = now();
    tap(laserSlot());
    // A working tap brings the picker after about 2 s, so a shorter wait could miss a late effect
    // of a tap that should have done nothing.
    wait(2.2);
    EXPECT_FALSE(node("texture=Panel_tool_use4_1.png")["visible"].get<bool>());
    EXPECT_EQ(effectsPlayed("laser light.mp3", before), 0);
    EXPECT_EQ(effectsPlayed(kVoices[4], before), 0);
    EXPECT_EQ(mark(8)["opacity"], 255);
    EXPECT_EQ(mark(9)["opacity"], 255);
    EXPECT_EQ(tool(5)["opacity"], 254);
}

INSTANTIATE_TEST_SUITE_P(Hits, PimpleLaserTooSoon, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "Hits"; });

TEST_F(PimpleTools, TheLaserTapBurnsMarksEightAndNineAndBringsThePicker) {
    playUpTo(Step::Laser);
    ASSERT_FALSE(HasFatalFailure());
    const double before = now();
    tap(laserSlot());
    EXPECT_TRUE(node("texture=Panel_tool_use4_1.png")["shown"].get<bool>());
    // The target is spent as soon as it is tapped, well before the beam has done its work.
    EXPECT_EQ(node("texture=Cut_dumy_machin.png")["opacity"], 254);
    wait(1.0);
    EXPECT_EQ(node("texture=Panel_tool_use4_2.png")["opacity"], 255);  // the beam is on
    // If the sound did not play, firstEffect returns -1 and the difference falls below zero, so
    // this check fails then too.
    EXPECT_NEAR(firstEffect("laser light.mp3", before) - before, 0.3, 2.0 / 60);
    // Together with the 1.0 s before, this stops just short of 2 s, with the picker not ready and
    // the marks untouched. The next 0.2 s crosses that point, and 0.6 s more lets the marks and
    // the beam fade out.
    wait(0.9);
    EXPECT_EQ(tool(5)["opacity"], 254);
    EXPECT_EQ(mark(8)["opacity"], 255);
    wait(0.2);
    EXPECT_EQ(tool(5)["opacity"], 255);
    EXPECT_TRUE(tool(5)["shown"].get<bool>());
    wait(0.6);
    EXPECT_EQ(mark(8)["opacity"], 0);
    EXPECT_EQ(mark(9)["opacity"], 0);
    EXPECT_EQ(node("texture=Panel_tool_use4_2.png")["opacity"], 0);
    // Another tap on the target does nothing now.
    const double again = now();
    tap(laserSlot());
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", again), 0);
}

// ---- germ picker ----

TEST_F(PimpleTools, AGermPickClearsTheSelection) {
    playUpTo(Step::Germs);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(5);
    // At least three, not exactly three, because parked arrows are reported as shown as well.
    EXPECT_EQ(nodes("texture=Hint_Arrow.png shown=true").size() >= 3, true);
    const double before = now();
    // Germ g is picked over mark 9 + g, so mark 10 is germ 1. One move event is enough, and that
    // same event clears the selection and turns touch off.
    moves(fingerFor(centre(mark(10)), pimple_reach::kPicker), 1);
    EXPECT_EQ(room()["germsDone"], 1);
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_EQ(effectsPlayed("germs pick.mp3", before), 1);
    EXPECT_FALSE(room()["touchEnabled"].get<bool>());
    EXPECT_EQ(node("class=Skeleton")["pos"], json::array({10000.0, 10000.0}));
    EXPECT_TRUE(nodes("texture=injury_10.png shown=true").size() == 1);  // on the picker

    // The same finger, once touch is back, moves over germ 2 without picking it.
    wait(1.05);
    // The picker is no longer selected, so these moves over germ 2 must not count even though
    // touch is on again.
    moves(fingerFor(centre(mark(11)), pimple_reach::kPicker), 3);
    EXPECT_EQ(room()["germsDone"], 1);
    lift(fingerFor(centre(mark(11)), pimple_reach::kPicker));

    // A new press on the picker takes it again.
    pressTool(5);
    EXPECT_EQ(room()["selectedTool"], 5);
    // The new press also clears the picked germ's picture off the picker, ready for the next one.
    EXPECT_TRUE(nodes("texture=injury_10.png shown=true").empty());
    moves(fingerFor(centre(mark(11)), pimple_reach::kPicker), 1);
    EXPECT_EQ(room()["germsDone"], 2);
}

TEST_F(PimpleTools, ThePickerCannotBeTakenDuringTheSecondAfterAPick) {
    playUpTo(Step::Germs);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(5);
    const Pt finger = fingerFor(centre(mark(10)), pimple_reach::kPicker);
    moves(finger, 1);
    lift(finger);  // not delivered: touch is off
    // Halfway through the second in which touch is off, so the press that follows must be ignored
    // without even a tap sound.
    wait(0.5);
    const double before = now();
    pressTool(5);
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 0);
    lift(centre(tool(5)));
    // With the first wait and the frames of the touches between, this passes the full second since
    // the pick, and the same press now takes the picker.
    wait(0.5);
    pressTool(5);
    EXPECT_EQ(room()["selectedTool"], 5);
    lift(centre(tool(5)));
}

}  // namespace
}  // namespace glimmora::testing
