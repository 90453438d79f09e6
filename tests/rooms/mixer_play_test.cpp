// A whole mask preparation by touch and tilt, from the oil to Done, over a waiting hall: each
// step hands over to the next tool, the room ends with its popup, and Done returns to that
// same hall.
#include "rooms/mixer_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class MixerPlay : public MixerTest {};

TEST_F(MixerPlay, FromTheOilToDone) {
    openOverHall(3, 1);
    const double start = now();
    EXPECT_EQ(driver().state()["globals"]["whichLevel"], 2);

    mix.pourOil();
    EXPECT_EQ(room()["oilPoured"], true);
    EXPECT_EQ(mix.opacity(1), 254);
    mix.pourHoney();
    EXPECT_EQ(mix.held(1)["visible"], false) << "the bottle goes after its pour";
    EXPECT_EQ(mix.held(2)["visible"], false) << "and the jar after its own";
    EXPECT_EQ(room()["honeyPoured"], true);
    EXPECT_EQ(node("texture=oile_animation1.png")["scale"][0], 1) << "the mixture has grown";
    for (const json& spare : nodes("texture=Panel_Tool_mixer3_2.png"))
        EXPECT_EQ(spare["visible"], true);
    for (const json& shadow : nodes("texture=Lemon_Shadow.png"))
        EXPECT_EQ(shadow["visible"], false) << "the spare lemons out of their shadows";
    mix.layLemon();
    // The bowl made room for the board; the lemon lies where it stood.
    EXPECT_EQ(node("texture=mixer_bowl_back.png")["pos"][0], 1200);
    EXPECT_EQ(room()["cutMode"], false);
    mix.cutLemon();
    EXPECT_EQ(room()["cutMode"], false);
    EXPECT_EQ(node("texture=mixer_bowl_back.png")["pos"][0].get<float>(), 382.001f)
        << "the bowl is back";
    mix.stir();
    wait(4.5);
    frames(2);

    for (const char* line :
         {"LET'S PREPARE A MASK.mp3", "POUR SOME OLIVE OIL IN THE BOWL .mp3",
          "NOW ADD SOME HONEY .mp3", "CUT THE LEMON WITH KNIFE.mp3", "STIR IT WELL .mp3",
          "oil  pour.mp3", "liquid pour.mp3", "lemon cut 2.mp3", "lemon squeeze 1.mp3",
          "lemon drops.mp3", "stir slow.mp3"})
        EXPECT_EQ(effectsPlayed(line, start - 3), 1) << line;
    // Tool bursts for the pours, the cut and the stir; the honey poured while the oil's burst
    // was still pending, so the two pours share one. Then the phase burst.
    EXPECT_EQ(effectsPlayed("PARTICLE 1.mp3", start), 3);
    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", start), 1);
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(mix.opacity(d), 254) << "icon " << d;
    EXPECT_EQ(node("texture=skipBtn.png")["scale"][0], 0);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    EXPECT_EQ(stack(), json::array({"Hall", "MixerView"}));

    tapDone();
    EXPECT_EQ(stack(), json::array({"Hall"}));
    EXPECT_EQ(driver().state()["running"], "Hall");
}

}  // namespace
}  // namespace glimmora::testing
