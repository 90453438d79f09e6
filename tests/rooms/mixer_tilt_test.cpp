// Pouring by tilting: each accelerometer sample turns the bottle (and later the jar) by 50
// degrees per g of its x, the turns add up, the tilt test keeps it between upright and lying,
// it pours once at -75 or beyond; and the desktop's label that names the keys.
#include "rooms/mixer_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class MixerTilt : public MixerTest {
  public:
    float turn(int d) { return mix.held(d)["rotation"].get<float>(); }
    json tiltHint(int k) {
        const json hints = nodes("texture=hint_Rotate.png");
        EXPECT_EQ(hints.size(), 2u);
        // The bottle's hint is the higher one.
        const bool firstIsHigher = pos(hints[0]).y > pos(hints[1]).y;
        return hints[(k == 1) == firstIsHigher ? 0 : 1];
    }
};

TEST_F(MixerTilt, TheBottleTurnsByEachSampleAndPoursAtMinus75) {
    struct Sample {
        double x;
        float turn;  // degrees after it
        bool hintShown, poured;
    };
    // Tilting right cannot turn it past upright; the turn adds up sample by sample; the hint
    // goes once it leans 5 degrees; at -75 it pours and lies flat.
    const Sample samples[] = {
        {0.5, 0, true, false},     {1.0, 0, true, false},     {-0.05, -2.5f, true, false},
        {-0.05, -5, false, false}, {-0.5, -30, false, false}, {0.2, -20, false, false},
        {-0.7, -55, false, false}, {-0.4, -90, false, true},
    };
    openOverHall();
    mix.tilt(-1.0);  // before the bottle is placed the room does not listen
    mix.placeBottle();
    EXPECT_EQ(turn(1), 0);
    EXPECT_EQ(room()["accelerometerEnabled"], true);
    EXPECT_EQ(tiltHint(1)["visible"], true);
    EXPECT_EQ(tiltHint(2)["visible"], false);
    const double t = now();
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.x);
        mix.tilt(s.x);
        EXPECT_FLOAT_EQ(turn(1), s.turn);
        EXPECT_EQ(tiltHint(1)["visible"], s.hintShown);
        EXPECT_EQ(room()["oilPoured"], s.poured);
    }
    EXPECT_EQ(room()["jarTiltLocked"], false);
    EXPECT_EQ(room()["bottleTiltLocked"], true);
    EXPECT_EQ(room()["accelerometerEnabled"], false);
    EXPECT_EQ(effectsPlayed("oil  pour.mp3", t), 0) << "0.3 s after the pour";
    wait(0.35);
    EXPECT_EQ(effectsPlayed("oil  pour.mp3", t), 1);
}

TEST_F(MixerTilt, ABigTiltStopsAtLyingAndPours) {
    openOverHall();
    mix.placeBottle();
    mix.tilt(-3.0);  // -150 degrees in one sample
    EXPECT_EQ(turn(1), -90);
    EXPECT_EQ(room()["oilPoured"], true);
}

TEST_F(MixerTilt, EachPourHappensOnceThoughItsTestKeepsRunning) {
    openOverHall();
    const double t = now();
    mix.placeBottle();
    mix.tilt(-1.6);
    // The oil drops fall one after another into the bowl, the mixture grows to half its size.
    const json bowl = node("texture=mixer_bowl_back.png");
    wait(2);
    for (const json& drop : nodes("texture=mixer_oil_drop.png")) {
        EXPECT_EQ(drop["opacity"], 0);
        EXPECT_EQ(drop["pos"], bowl["pos"]);
    }
    EXPECT_EQ(node("texture=oile_animation1.png")["scale"][0], 0.5);
    EXPECT_EQ(mix.held(1)["visible"], false);
    EXPECT_EQ(mix.icon(1)["visible"], true);

    // Samples now reach nothing: the accelerometer is off and the bottle stays lying.
    for (int i = 0; i < 5; ++i) mix.tilt(0.8);
    EXPECT_EQ(turn(1), -90);
    wait(1);
    EXPECT_EQ(effectsPlayed("oil  pour.mp3", t), 1);

    const double h = now();
    mix.placeJar();
    EXPECT_EQ(tiltHint(2)["visible"], true);
    EXPECT_EQ(turn(2), 0);
    mix.tilt(0.6);
    EXPECT_EQ(turn(2), 0) << "upright at most";
    mix.tilt(-0.9);
    EXPECT_FLOAT_EQ(turn(2), -45);
    EXPECT_EQ(room()["honeyPoured"], false);
    mix.tilt(-0.6);
    EXPECT_EQ(turn(2), -90);
    EXPECT_EQ(room()["honeyPoured"], true);
    EXPECT_EQ(tiltHint(2)["visible"], false);
    // The honey streams from 0.5 s to 2 s.
    wait(1);
    EXPECT_EQ(node("texture=mixer_hony_animation1.png")["opacity"], 255);
    wait(1.1);
    for (int i = 0; i < 5; ++i) mix.tilt(-0.8);
    wait(1);
    EXPECT_EQ(turn(2), -90);
    EXPECT_EQ(effectsPlayed("liquid pour.mp3", h), 1);
    EXPECT_EQ(effectsPlayed("oil  pour.mp3", t), 1);
    EXPECT_EQ(room()["accelerometerEnabled"], false);
    EXPECT_EQ(node("texture=oile_animation1.png")["scale"][0], 1) << "the mixture at full size";
}

TEST_F(MixerTilt, TheJarCannotComeBeforeTheOilIsPoured) {
    openOverHall();
    mix.placeBottle();
    mix.tilt(-1.0);  // -50: no pour yet
    mix.pressIcon(2);
    EXPECT_EQ(room()["selectedTool"], 0);
    EXPECT_EQ(room()["jarTiltLocked"], true);
    mix.tilt(-0.5);
    // Available 1 s after the pour, not before.
    wait(0.9);
    EXPECT_EQ(mix.opacity(2), 254);
    wait(0.15);
    EXPECT_EQ(mix.opacity(2), 255);
}

TEST_F(MixerTilt, OnADesktopTheFirstTiltHintShowsTheKeys) {
    struct Case {
        const char* language;
        bool keys;
    };
    const Case cases[] = {{"en", false}, {"en", true}, {"ja", true}};
    const std::string picture = "texture=Mixer_tilt_keys.png layer=MixerView";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.keys ? " with keys" : " with a sensor"));
        DriverOptions options;
        options.tiltKeys = c.keys;
        options.deviceLanguage = c.language;
        restart(options);
        openOverHall();
        // A picture, never a text: the room has no label about tilting in any language.
        for (const json& l : nodes("class=Label layer=MixerView"))
            EXPECT_EQ(l["text"].get<std::string>().find("arrow"), std::string::npos) << l.dump();
        if (!c.keys) {
            EXPECT_TRUE(nodes(picture).empty());
            continue;
        }
        ASSERT_EQ(nodes(picture).size(), 1u);
        EXPECT_EQ(node(picture)["visible"], false);
        mix.placeBottle();
        EXPECT_EQ(node(picture)["visible"], true) << "with the bottle's tilt hint";
        EXPECT_EQ(node(picture)["shown"], true);
        mix.tilt(-0.1);
        EXPECT_EQ(node(picture)["visible"], false) << "gone once the bottle leans";
        mix.tilt(-1.5);
        wait(1.1);
        mix.placeJar();
        EXPECT_EQ(tiltHint(2)["visible"], true);
        EXPECT_EQ(node(picture)["visible"], false) << "only the first time";
    }
}

}  // namespace
}  // namespace glimmora::testing
