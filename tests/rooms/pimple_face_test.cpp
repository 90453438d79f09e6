// The pimple room's face view: what it shows at the start, the entry sounds, the pimple tap,
// the lens (put back, or laid on the pimple to open the close-up) and the back key.
#include <string>
#include <vector>

#include "rooms/pimple_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class PimpleFace : public PimpleTest {};

TEST_F(PimpleFace, StartsWithTheFaceAndThePimpleInsideTheSqueezedFaceLayer) {
    run("store-set CoinCollect int 37");
    open(2);
    const json g = state()["globals"];
    EXPECT_EQ(g["whichLevel"], 3);
    for (const char* name : {"which_charecter", "eye_back", "eye_ball", "eye_brow", "Eye_Blinks"})
        EXPECT_EQ(g[name], 2) << name;
    EXPECT_EQ(g["CountCoincollect"], 37);  // read again from the store
    EXPECT_FALSE(nodes("text=37").empty());

    // The face layer is squeezed to 85 % about its centre and lowered by 80: a face-layer y
    // of 383.19 lands at 383.19 * 0.85 + 512 * 0.15 - 80.
    const json pimple = node("texture=Pimple.png");
    EXPECT_NEAR(pos(pimple).x, 433.006, 1e-3);
    EXPECT_NEAR(pos(pimple).y, 322.51, 1e-2);
    EXPECT_NEAR(pimple["bbox"][3].get<double>(), 70 * 0.85, 1e-3);
    const json lens = node("texture=Pimple_Tool.png");
    EXPECT_FALSE(lens["visible"].get<bool>());
    EXPECT_EQ(lens["opacity"], 254);
    EXPECT_TRUE(node("texture=Pimple_Tool_Shadow.png")["shown"].get<bool>());
    // The hand over the pimple is in the room's space, not squeezed.
    const json handA = node("texture=Indication_Hand.png shown=true");
    EXPECT_NEAR(pos(handA).x, 484.66, 1e-3);
    EXPECT_NEAR(pos(handA).y, 264.537, 1e-3);

    // The close-up and the tray wait at scale 0, every arrow hidden.
    EXPECT_EQ(node("texture=Main_Panel.png")["scale"][0], 0.0);
    EXPECT_EQ(node("texture=Pimple_skin.png")["bbox"][2], 0.0);
    EXPECT_EQ(nodes("texture=Hint_Arrow.png").size(), 10u);
    EXPECT_TRUE(nodes("texture=Hint_Arrow.png shown=true").empty());
    EXPECT_EQ(node("texture=Panel_tool1.png")["opacity"], 255);
    for (int d = 2; d <= 5; ++d) EXPECT_EQ(tool(d)["opacity"], 254) << "tool " << d;
}

TEST_F(PimpleFace, PlaysTheJingleAtOnceAndTheCustomersLineOneSecondLater) {
    const double opened = now();
    open();
    wait(1.5);
    EXPECT_NEAR(firstEffect("level screen.mp3", opened), opened, 2.0 / 60);
    const double line = firstEffect("I NEED SOME TREATMENT FOR THE PIMPLE.mp3", opened);
    ASSERT_GE(line, 0);
    EXPECT_NEAR(line - firstEffect("level screen.mp3", opened), 1.0, 2.0 / 60);
}

TEST_F(PimpleFace, TheLensCannotBeTakenBeforeThePimpleIsTapped) {
    open();
    wait(0.5);
    const double before = now();
    press(centre(node("texture=Pimple_Tool.png")));
    EXPECT_FALSE(room()["lensHeld"].get<bool>());
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 0);
    lift(centre(node("texture=Pimple_Tool.png")));
}

TEST_F(PimpleFace, TappingThePimpleShowsTheLensAndMovesTheHints) {
    open();
    const double before = now();
    tapPimple();
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 1);
    EXPECT_TRUE(node("texture=Pimple_Tool.png")["shown"].get<bool>());
    EXPECT_FALSE(node("texture=Pimple_Tool_Shadow.png")["shown"].get<bool>());
    const json hands = nodes("texture=Indication_Hand.png shown=true");
    ASSERT_EQ(hands.size(), 1u);  // hand A gone, hand B showing the way
    EXPECT_GT(hands[0]["actions"].get<int>(), 0);
    EXPECT_EQ(nodes("texture=Hint_Arrow.png shown=true").size(), 1u);

    // A second tap only shows them again.
    tapPimple();
    EXPECT_EQ(nodes("texture=Indication_Hand.png shown=true").size(), 1u);
    EXPECT_EQ(node("texture=Main_Panel.png")["scale"][0], 0.0);
}

TEST_F(PimpleFace, ALensLetGoOffThePimpleGoesHomeAndStaysAvailable) {
    open();
    tapPimple();
    press(centre(node("texture=Pimple_Tool.png")));
    move({200, 700});
    wait(0.15);
    EXPECT_EQ(node("texture=Hint_start.png")["scale"][0], 1.5);  // grown while it is held
    EXPECT_NE(node("texture=Pimple_Tool.png")["pos"], json::array({676.471, 60.831}));
    EXPECT_EQ(node("class=Menu layer=PimpleView")["pos"][0], 100000000.0);
    lift({200, 700});

    EXPECT_FALSE(room()["lensHeld"].get<bool>());
    const json lens = node("texture=Pimple_Tool.png");
    EXPECT_NEAR(lens["pos"][0].get<double>(), 676.471, 1e-3);
    EXPECT_NEAR(lens["pos"][1].get<double>(), 60.831, 1e-3);
    EXPECT_EQ(lens["opacity"], 255);
    EXPECT_EQ(lens["actions"], 1);  // pulsing again
    EXPECT_EQ(node("texture=Hint_start.png")["scale"][0], 0.0);
    EXPECT_EQ(node("class=Menu layer=PimpleView")["pos"], json::array({70.0, 970.0}));
    EXPECT_EQ(nodes("texture=Indication_Hand.png shown=true").size(), 1u);

    lensToPimple();  // and it still opens the close-up
}

TEST_F(PimpleFace, TheLensOnThePimpleOpensTheCloseUp) {
    open();
    tapPimple();
    lensToPimple();
    EXPECT_EQ(node("texture=Pimple.png")["bbox"][2], 0.0);  // the face layer at scale 0
    EXPECT_TRUE(nodes("texture=spa_I_Pad.png").empty());
    EXPECT_FALSE(nodes("texture=Pimple_bg.png").empty());
    EXPECT_EQ(node("texture=Pimple_skin.png")["bbox"][2], 640.0);
    EXPECT_EQ(node("texture=Main_Panel.png")["scale"][0], 1.0);
    EXPECT_FALSE(room()["lensHeld"].get<bool>());
    // Nine marks to treat; the germs' three targets are never seen.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(mark(m)["shown"], m <= 9) << "mark " << m;
    struct GermPose {
        const char* file;
        Pt at;
        double rotation;
        const char* animation;  // on track 1
    };
    constexpr GermPose kGerms[] = {{"Germ_1.json", {415.955, 530.012}, 25, "Animation_3"},
                                   {"Germ_2.json", {321.162, 420.127}, 0, "Animation_1"},
                                   {"Germ_3.json", {480.904, 322.167}, 0, "Animation_1"}};
    const json germs = nodes("class=Skeleton shown=true");
    ASSERT_EQ(germs.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
        SCOPED_TRACE(kGerms[g].file);
        EXPECT_EQ(germs[g]["skeleton"]["file"], kGerms[g].file);
        EXPECT_NEAR(pos(germs[g]).x, kGerms[g].at.x, 1e-3);
        EXPECT_NEAR(pos(germs[g]).y, kGerms[g].at.y, 1e-3);
        EXPECT_EQ(germs[g]["rotation"], kGerms[g].rotation);
        EXPECT_EQ(germs[g]["tracks"],
                  json::parse(R"([null, ")" + std::string(kGerms[g].animation) + R"("])"));
    }
    // Only the ointment arrow shows (hand B and the pimple arrow are parked far away).
    std::vector<Pt> inView;
    for (const json& a : nodes("texture=Hint_Arrow.png shown=true"))
        if (pos(a).x < 768) inView.push_back(pos(a));
    ASSERT_EQ(inView.size(), 1u);
    EXPECT_NEAR(inView[0].x, 265.293, 1e-3);
    EXPECT_NEAR(inView[0].y, 850.452, 1e-3);
    for (const json& h : nodes("texture=Indication_Hand.png shown=true")) EXPECT_GT(pos(h).x, 768);
    EXPECT_EQ(node("class=Menu layer=PimpleView")["pos"], json::array({70.0, 970.0}));

    // Where the pimple was, a tap now reaches nothing.
    const double before = now();
    tap({433, 322});
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", before), 0);
}

// Marks 3 to 12 start pulsing one after another, half a second apart, from 0.2 s on.
TEST_F(PimpleFace, TheMarksFromThreeOnStartPulsingHalfASecondApart) {
    open();
    const double opened = now();
    const auto width = [&](int m) { return mark(m)["scale"][0].get<double>(); };
    for (int m = 3; m <= 12; ++m) {
        SCOPED_TRACE("mark " + std::to_string(m));
        const double start = opened + 0.2 + 0.5 * (m - 3);
        wait(start - 2.0 / 60 - now());
        EXPECT_EQ(width(m), 1.0);
        wait(start + 3.0 / 60 - now());
        EXPECT_LT(width(m), 1.0);
    }
    EXPECT_EQ(width(1), 1.0);  // the ointment's two marks keep still
    EXPECT_EQ(width(2), 1.0);
}

TEST_F(PimpleFace, TheBackKeyWaitsOneAndAHalfSecondsThenLeavesForANewHall) {
    open();
    wait(1.4);
    run("back");
    frames(2);
    EXPECT_EQ(state()["running"], "PimpleView");
    wait(0.2);
    run("back");
    frames(2);
    EXPECT_EQ(state()["running"], "Hall");
}

}  // namespace
}  // namespace glimmora::testing
