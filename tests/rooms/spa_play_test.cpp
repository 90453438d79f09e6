// The spa room's two treatments played through by touch, from the first tool to Done, over a
// waiting hall: each step hands over to the next tool, the room ends with its popup, and Done
// returns to that same hall.
#include "rooms/room_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class SpaPlay : public RoomTest {};

TEST_F(SpaPlay, FacialFromTheFirstPimpleToDone) {
    openSpaOverHall(1, 2, 1);
    const double start = now();
    EXPECT_EQ(spa()["panelMode"], 0);
    playFacial();

    for (const char* line : {"pimple remove.mp3", "WOW ALL THE PIMPLES ARE GONE .mp3", "earbud.mp3",
                             "NO MORE MARKS ON MY FACE .mp3", "blackhead stape apply.mp3",
                             "blackhead tape release.mp3", "USE THE LASER .mp3",
                             "APPLY THE CREAM .mp3", "cream put.mp3", "APPLY THE GEL .mp3"})
        EXPECT_GE(effectsPlayed(line, start), 1) << line;
    EXPECT_EQ(effectsPlayed("pimple remove.mp3", start), 3);
    EXPECT_EQ(effectsPlayed("cream put.mp3", start), 3);  // the spot and both cheeks
    EXPECT_EQ(logLines("Interfnadkflh", start), 1);
    // What the facial leaves on the face: no blackheads, no dark spot, the cheek mask on.
    EXPECT_EQ(node("texture=Spa_Nose_Dot.png")["visible"], false);
    EXPECT_EQ(node("texture=Black_Dot.png")["visible"], false);
    EXPECT_EQ(node("texture=Chick_Mask.png")["opacity"], 255);
    for (const json& pimple : nodes("texture=Spa_Pimple.png"))
        if (pimple["z"] == 0) {
            EXPECT_EQ(pimple["visible"], false);
        }

    // The completion: one phase burst, the skip button gone, the popup at full size.
    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", start), 1);
    EXPECT_EQ(node("texture=skipBtn.png")["scale"][0], 0);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    EXPECT_EQ(stack(), json::array({"Hall", "SpaView"}));

    tapDone();
    EXPECT_EQ(stack(), json::array({"Hall"}));
    EXPECT_EQ(driver().state()["running"], "Hall");
}

TEST_F(SpaPlay, BubbleAndSteamToDone) {
    openSpaOverHall(2, 3, 1);
    const double start = now();
    EXPECT_EQ(spa()["panelMode"], 1);
    // The steam treatment starts on a dirty face.
    EXPECT_EQ(node("texture=Spa_Mask_Dirt.png")["opacity"], 255);
    playSteam();

    for (const char* line : {"shower.mp3", "towel RUB.mp3", "WOW STEAM .mp3", "steam machine.mp3"})
        EXPECT_GE(effectsPlayed(line, start), 1) << line;
    EXPECT_EQ(effectsPlayed("WOW STEAM .mp3", start), 1);
    // The foam rinsed down to 9 with the dirt; the last bubble of the rinse gone.
    EXPECT_EQ(spa()["foamOpacity"], 9);
    EXPECT_EQ(node("texture=Spa_Mask_Dirt.png")["opacity"], 9);
    for (const json& drop : nodes("texture=SpaView_Bubble.png"))
        if (drop["z"] == 30) {
            EXPECT_EQ(drop["visible"], false);
        }
    EXPECT_EQ(node("texture=Spa_Steamer.png")["opacity"], 200);

    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", start), 1);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    tapDone();
    EXPECT_EQ(stack(), json::array({"Hall"}));
}

}  // namespace
}  // namespace glimmora::testing
