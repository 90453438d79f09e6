// The bubble-and-steam treatment's rules: foam spot by spot in order, the rinse frame by frame
// over the face, the drops one per move, the steam counted per move over the face, the sound
// gate, and the eyes.
#include <functional>

#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "rooms/room_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class SpaSteam : public RoomTest {
  protected:
    // Both pictures must agree, closed lids shown and lash hidden, for this to be true. A false
    // result therefore means that at least one of the two differs, not that both have switched.
    bool eyesClosed() {
        return node("texture=EyeBlink_1.png")["visible"] == true &&
               node("texture=Spa_Eye_Lash1.png")["visible"] == false;
    }
    // Subtracts the tool's reach, as holdOver does, so that the shower's working end rather than
    // the finger lands on the given point.
    Pt showerFinger(Pt showerAt) {
        return {showerAt.x - reach::kShower.x, showerAt.y - reach::kShower.y};
    }
    // Living particles of the room's emitter that draws this texture (-1: none found).
    int particlesOf(const std::string& texture) {
        // Starting at -1 keeps a missing emitter apart from an idle one: a check for 0 particles
        // fails if no emitter draws the texture. If several match, the last one walked gives the
        // count.
        int count = -1;
        // A named std::function lets the lambda call itself for the children; a plain auto lambda
        // could not name itself here.
        std::function<void(const eng::Node&)> walk = [&](const eng::Node& n) {
            const auto* ps = eng::nodeCast<eng::ParticleSystem>(&n);
            if (ps && ps->getConfig().textureFileName == texture)
                count = static_cast<int>(ps->getParticleCount());
            for (const eng::NodePtr& c : n.getChildren()) walk(*c);
        };
        walk(*driver().engine().director().getRunningScene());
        return count;
    }
};

// The shower's spray and the steam make particles only while a drag holds them out at the
// finger; parked off the screen, in both modes, they make none.
TEST_F(SpaSteam, TheSprayAndTheSteamEmitOnlyOutAtTheFinger) {
    const char* kSpray = "fx_bubble.png";
    const char* kSteam = "fx_soft.png";
    // Mode 2 has to come last, because the rest of the test plays the steam treatment in the room
    // this loop leaves open.
    for (const int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        openSpaAlone(mode);
        wait(2);
        EXPECT_EQ(particlesOf(kSpray), 0);
        EXPECT_EQ(particlesOf(kSteam), 0);
    }
    layFoam();
    press(centre(node("texture=Spa_Shower.png")));
    move(showerFinger(kOverFace));
    // Thirty frames are far short of the 246 a full rinse needs, so the shower is still in play
    // for rinseFoam below, which finishes what is left.
    frames(30);
    EXPECT_GT(particlesOf(kSpray), 10);
    lift(showerFinger(kOverFace));
    wait(1);  // the drops in the air live 0.9 s at most
    EXPECT_EQ(particlesOf(kSpray), 0);
    rinseFoam();
    wipeDrops();
    EXPECT_EQ(particlesOf(kSpray), 0) << "the rinse is over";

    EXPECT_EQ(particlesOf(kSteam), 0);
    const Pt finger{kSteamSpot.x - reach::kSteamer.x, kSteamSpot.y - reach::kSteamer.y};
    press(centre(node("texture=Spa_Steamer.png")));
    move(finger);
    frames(30);
    EXPECT_GT(particlesOf(kSteam), 10);
    lift(finger);
    wait(2.3);  // steam lives 2.2 s at most
    EXPECT_EQ(particlesOf(kSteam), 0);
}

TEST_F(SpaSteam, FoamGoesOnTheSpotsOnlyInOrder) {
    openSpaAlone(2);
    const std::vector<Pt> m = markers();
    // Fatal, because the table below indexes the markers up to the fifth.
    ASSERT_EQ(m.size(), 5u);
    struct Try {
        int marker;  // 0-based
        int spotsAfter;
    };
    // Each try gives a marker and the count expected after it. With one spot laid, the third
    // marker (index 2) leaves the count at 1; the second raises it to 2, and the third is then
    // accepted only at the end, making 3.
    const Try tries[] = {{2, 0}, {1, 0}, {4, 0}, {0, 1}, {2, 1}, {1, 2}, {3, 2}, {2, 3}};
    for (const Try& t : tries) {
        SCOPED_TRACE("marker " + std::to_string(t.marker + 1));
        const int before = spa()["bubbleSpot"];
        useTool("Spa_Bubble_Mask.png", m[size_t(t.marker)], reach::kBubbleMask);
        EXPECT_EQ(spa()["bubbleSpot"], t.spotsAfter);
        // A refused try leaves the count unchanged and needs no wait; after an accepted one the
        // next touch would come too early without it.
        if (t.spotsAfter > before) wait(2.1);  // the touch lock and the press
    }
}

TEST_F(SpaSteam, RinseTakes246FramesOverTheFace) {
    openSpaAlone(2);
    layFoam();
    // Taken after the foam is laid, so the counts below cover the rinse alone. At 60 frames a
    // second it lasts about 4.1 s: long enough for a second shower sound after 2.52 s, too short
    // for a third at 5.04 s.
    const double start = now();
    press(centre(node("texture=Spa_Shower.png")));
    move(showerFinger(kOverFace));
    // The frame run by move() itself does not rinse. Opacity then drops by one a frame from 255,
    // so 245 frames leave 10, and one more reaches 9 and ends the rinse.
    frames(245);
    EXPECT_EQ(spa()["foamOpacity"], 10);
    EXPECT_EQ(spa()["foamCleared"], 0);
    EXPECT_EQ(node("texture=Spa_TowelL2.png")["opacity"], 0);
    frames(1);
    EXPECT_EQ(spa()["foamOpacity"], 9);
    EXPECT_EQ(spa()["foamCleared"], 1);
    EXPECT_EQ(node("texture=Spa_TowelL2.png")["opacity"], 255);
    EXPECT_EQ(node("texture=Spa_Shower.png")["opacity"], 200);
    EXPECT_EQ(logLines("Bubble Opacity is ;; ", start), 246);
    // The sound gate: one play, and the next once 2.52 s have gone.
    EXPECT_EQ(effectsPlayed("shower.mp3", start), 2);
    frames(60);
    EXPECT_EQ(spa()["foamOpacity"], 9) << "the rinse is over";
}

TEST_F(SpaSteam, RinseStopsOffTheFaceAndGoesOnWhereItStopped) {
    openSpaAlone(2);
    layFoam();
    press(centre(node("texture=Spa_Shower.png")));
    move(showerFinger(kOverFace));
    frames(100);
    EXPECT_EQ(spa()["foamOpacity"], 155);
    move(showerFinger({100, 300}));  // below the face
    frames(30);
    EXPECT_EQ(spa()["foamOpacity"], 155);
    lift(showerFinger({100, 300}));
    frames(30);
    EXPECT_EQ(spa()["foamOpacity"], 155);
    EXPECT_EQ(node("texture=Spa_Shower.png")["opacity"], 255) << "put back, still in play";

    press(centre(node("texture=Spa_Shower.png")));
    move(showerFinger(kOverFace));
    // The first hold rinsed 100 frames, so 145 more make 245, one short of the end. A rinse that
    // restarted on pick-up would not clear at the next frame.
    frames(145);
    EXPECT_EQ(spa()["foamCleared"], 0);
    frames(1);
    EXPECT_EQ(spa()["foamCleared"], 1);
}

TEST_F(SpaSteam, TowelWipesOneDropPerMove) {
    openSpaAlone(2);
    layFoam();
    rinseFoam();
    EXPECT_TRUE(eyesClosed());
    // D7 and D8 stand close: the towel covers both, and takes the first only.
    const std::vector<Pt> d = drops();
    // Aiming midway puts both drops under the towel at once, so the count after one move shows
    // whether it takes one or two.
    const Pt between{(d[6].x + d[7].x) / 2, (d[6].y + d[7].y) / 2};
    const Pt finger{between.x - reach::kTowel.x, between.y - reach::kTowel.y};
    press(centre(node("texture=Spa_TowelL2.png")));
    move(finger);
    EXPECT_EQ(spa()["wipedDrops"], 1);
    // Node results are snapshots, so the drops must be fetched again after the wipe. Hidden ones
    // are kept in the list, which lets indexes 6 and 7 still mean D7 and D8.
    std::vector<json> left;
    for (const json& n : nodes("texture=SpaView_Bubble.png"))
        if (n["z"] == 30) left.push_back(n);
    EXPECT_EQ(left[6]["visible"], false);
    EXPECT_EQ(left[7]["visible"], true);
    // Shifting by one unit makes this a new move event, and the second drop goes without the towel
    // being lifted.
    move({finger.x + 1, finger.y});
    EXPECT_EQ(spa()["wipedDrops"], 2);
    lift(finger);

    // Five rounds take the count from 2 to 7. Each looks up the drops still shown, keeps the last,
    // and wipes it with a single move, so no round can take two.
    for (int wiped = 2; wiped < 7; ++wiped) {
        json drop;
        for (const json& n : nodes("texture=SpaView_Bubble.png shown=true"))
            if (n["z"] == 30) drop = n;
        useTool("Spa_TowelL2.png", centre(drop), reach::kTowel);
    }
    EXPECT_EQ(spa()["wipedDrops"], 7);
    // Seven drops are not enough: the steamer stays hidden and the eyes closed until the eighth is
    // wiped.
    EXPECT_EQ(node("texture=Spa_Steamer.png")["opacity"], 0);
    EXPECT_TRUE(eyesClosed());
    json last;
    for (const json& n : nodes("texture=SpaView_Bubble.png shown=true"))
        if (n["z"] == 30) last = n;
    useTool("Spa_TowelL2.png", centre(last), reach::kTowel);
    EXPECT_EQ(spa()["wipedDrops"], 8);
    EXPECT_EQ(node("texture=Spa_Steamer.png")["opacity"], 255);
    EXPECT_EQ(node("texture=Spa_TowelL2.png")["opacity"], 200);
    EXPECT_FALSE(eyesClosed());
}

TEST_F(SpaSteam, SteamCountsMovesOverTheFaceAcrossPickUps) {
    openSpaAlone(2);
    layFoam();
    rinseFoam();
    wipeDrops();
    const double start = now();
    const Pt finger{kSteamSpot.x - reach::kSteamer.x, kSteamSpot.y - reach::kSteamer.y};
    press(centre(node("texture=Spa_Steamer.png")));
    // The greeting comes with the press, before the steamer has moved or counted anything.
    EXPECT_EQ(effectsPlayed("WOW STEAM .mp3", start), 1);
    move(finger);
    EXPECT_EQ(spa()["SteamCounter"], 1);
    EXPECT_TRUE(eyesClosed());
    frames(60);
    EXPECT_EQ(spa()["SteamCounter"], 1) << "holding still adds nothing";
    // Alternating x by one unit makes these real moves, so the unchanged count is due to the
    // position and not to a still finger.
    for (int i = 0; i < 5; ++i) move({650.f + float(i % 2), 700});  // above the face
    EXPECT_EQ(spa()["SteamCounter"], 1);
    lift({650, 700});
    EXPECT_FALSE(eyesClosed()) << "the steamer put back opens her eyes";

    // The count survives the lift: 1 from the first hold plus 98 here gives 99, one short of the
    // end, so the steamer is still at full opacity.
    holdOver("Spa_Steamer.png", kSteamSpot, reach::kSteamer, 98);
    EXPECT_EQ(spa()["SteamCounter"], 99);
    EXPECT_EQ(node("texture=Spa_Steamer.png")["opacity"], 255);
    EXPECT_EQ(effectsPlayed("WOW STEAM .mp3", start), 1) << "greets once";
    holdOver("Spa_Steamer.png", kSteamSpot, reach::kSteamer, 1);
    EXPECT_EQ(spa()["SteamCounter"], 100);
    EXPECT_EQ(node("texture=Spa_Steamer.png")["opacity"], 200);
    EXPECT_EQ(logLines("SteamCounter SteamCounter == ", start), 100);
    // The two waits bracket the popup's opening: its width is still 0 after 1.95 s and has reached
    // 660 by 2.35 s.
    wait(1.95);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 0);
    wait(0.4);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
}

TEST_F(SpaSteam, EyesStayClosedFromTheFirstSpotUntilTheWipe) {
    openSpaAlone(2);
    EXPECT_FALSE(eyesClosed());
    const std::vector<Pt> m = markers();
    useTool("Spa_Bubble_Mask.png", m[0], reach::kBubbleMask);
    EXPECT_TRUE(eyesClosed());
    // Eight checks half a second apart watch the eyes for 4 s with no further touch.
    for (int i = 0; i < 8; ++i) {
        wait(0.5);
        EXPECT_TRUE(eyesClosed()) << "no blink while frozen, at " << (i + 1) * 0.5 << " s";
    }
}

TEST_F(SpaSteam, TowelRubSoundRepeatsEveryHalfSecondOfRubbing) {
    openSpaAlone(2);
    layFoam();
    rinseFoam();
    const double start = now();
    // The towel rubs in its zone: one play per 0.5 s while it moves there.
    press(centre(node("texture=Spa_TowelL2.png")));
    // Each move runs one frame, so 60 of them rub for about a second: one play at the start and
    // one after 0.5 s. The points are finger positions, with no reach subtracted.
    for (int i = 0; i < 60; ++i) move({380.f + float(i % 2), 400});
    lift({380, 400});
    EXPECT_EQ(effectsPlayed("towel RUB.mp3", start), 2);
}

}  // namespace
}  // namespace glimmora::testing
