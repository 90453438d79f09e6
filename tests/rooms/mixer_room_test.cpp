// The mask-mixing room's rules of the tray: how it opens, which icon can be picked up at each
// stage (and that every other one is dead), the voice lines of the first presses, a tool put
// back when it is let go off its zone, and the stirring that ends the room.
#include <functional>
#include <set>

#include "rooms/mixer_test_support.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class MixerRoom : public MixerTest {
  public:
    // Plays the steps before the one of tool d, so that d is the usable icon.
    void reachTool(int d) {
        if (d > 1) mix.pourOil();
        if (d > 2) mix.pourHoney();
        if (d > 3) mix.layLemon();
        if (d > 4) mix.cutLemon();
    }
    json menu() { return node("class=Menu layer=MixerView"); }
    bool controlsHome() {
        const json m = menu();
        return node("texture=skipBtn.png")["visible"] == true && m["pos"][0] == 70 &&
               m["pos"][1] == 970;
    }
    bool controlsAway() {
        return node("texture=skipBtn.png")["visible"] == false &&
               menu()["pos"][0].get<double>() == 1e8;
    }
    json mixture() {
        for (const json& n : nodes("class=Sprite layer=MixerView"))
            if (n["texture"].is_string() &&
                n["texture"].get<std::string>().rfind("oile_animation", 0) == 0)
                return n;
        ADD_FAILURE() << "no mixture";
        return json::object();
    }
    int effectsSince(double t) {
        int n = 0;
        const json log = logSince(t);
        for (const json& e : log["sounds"]) n += e["op"] == "effect";
        return n;
    }
};

TEST_F(MixerRoom, OpensWithOnlyTheOilAndTakesTouchesAfterTwoSeconds) {
    run("store-set CoinCollect int 55");
    openAlone(2, 1);
    const double start = now();  // the frame the room took the stage
    frames(1);
    const json state = driver().state();
    EXPECT_EQ(state["globals"]["whichLevel"], 2);
    EXPECT_EQ(state["globals"]["mixer_tool_particle"], "ParticleSetup");
    EXPECT_EQ(state["globals"]["mixer_setting"], "SettingPanel");
    EXPECT_EQ(state["globals"]["CountCoincollect"], 55);
    EXPECT_EQ(node("class=Label text=55")["shown"], true);
    EXPECT_EQ(effectsPlayed("LET'S PREPARE A MASK.mp3"), 1) << "on the first frame";
    int reported = 0;
    const json calls = logSince(0)["java"];
    for (const json& call : calls)
        reported += call["method"] == "sendScreen" && call["arg"] == "Glimmora_MixerView";
    EXPECT_EQ(reported, 1) << calls.dump();
    EXPECT_EQ(room()["jarTiltLocked"], true);
    EXPECT_EQ(room()["bottleTiltLocked"], false);

    for (int d = 1; d <= 5; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(mix.opacity(d), d == 1 ? 255 : 254);
        EXPECT_EQ(mix.icon(d)["visible"], d == 1);
        EXPECT_EQ(node("texture=Panel_Tool_mixer_shadow" + std::to_string(d) + ".png")["visible"],
                  d != 1);
        EXPECT_EQ(mix.held(d)["visible"], false);
    }
    // Only the oil's hint hand shows the way; the spare lemons wait in their shadows.
    int handsShown = 0;
    for (const json& hand : nodes("texture=Indication_Hand.png"))
        handsShown += hand["visible"] == true;
    EXPECT_EQ(handsShown, 1);
    for (const json& spare : nodes("texture=Panel_Tool_mixer3_2.png"))
        EXPECT_EQ(spare["visible"], false);
    for (const json& shadow : nodes("texture=Lemon_Shadow.png")) EXPECT_EQ(shadow["visible"], true);

    // The back key at 1.5 s; touches at 2 s; two frames either side.
    const double frame = 1.0 / 60;
    const auto waitUntil = [&](double t) { wait(start + t - now()); };
    waitUntil(1.5 - 2 * frame);
    EXPECT_EQ(room()["keyBackEnabled"], false);
    waitUntil(1.5 + 2 * frame);
    EXPECT_EQ(room()["keyBackEnabled"], true);
    waitUntil(2 - 3 * frame);
    mix.pressIcon(1);  // dispatched in the next frame
    lift(centre(mix.icon(1)));
    EXPECT_EQ(room()["selectedTool"], 0) << "touch is still off";
    waitUntil(2 + frame);
    mix.pressIcon(1);
    EXPECT_EQ(room()["selectedTool"], 1);
}

TEST_F(MixerRoom, AtEachStageOnlyTheNextIconCanBePickedUpAndItsVoicePlaysOnce) {
    struct Stage {
        int usable;
        const char* voice;  // null: none (the lemon)
        std::function<void(MixerPlayer&)> done;
    };
    const Stage stages[] = {
        {1, "POUR SOME OLIVE OIL IN THE BOWL .mp3", &MixerPlayer::pourOil},
        {2, "NOW ADD SOME HONEY .mp3", &MixerPlayer::pourHoney},
        {3, nullptr, &MixerPlayer::layLemon},
        {4, "CUT THE LEMON WITH KNIFE.mp3", &MixerPlayer::cutLemon},
        {5, "STIR IT WELL .mp3", &MixerPlayer::stir},
    };
    openOverHall(1, 4);
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.usable);
        // Every other icon (not yet in play, or used up) is dead: no pick-up, no sound.
        for (int d = 1; d <= 5; ++d) {
            if (d == stage.usable) continue;
            const double t = now();
            const Pt at = centre(mix.icon(d));
            press(at);
            EXPECT_EQ(room()["selectedTool"], 0) << "icon " << d;
            lift(at);
            EXPECT_EQ(effectsSince(t), 0) << "icon " << d;
            EXPECT_EQ(mix.opacity(d), 254) << "icon " << d;
        }
        // The usable one: a tap, its voice line the first time only.
        const double t = now();
        for (int press = 0; press < 2; ++press) {
            mix.pressIcon(stage.usable);
            EXPECT_EQ(room()["selectedTool"], stage.usable);
            lift(centre(mix.icon(stage.usable)));
            EXPECT_EQ(room()["selectedTool"], 0);
        }
        EXPECT_EQ(effectsPlayed("Tap Button.mp3", t), 2);
        EXPECT_EQ(effectsSince(t), stage.voice ? 3 : 2) << "only the taps and one line";
        if (stage.voice) {
            EXPECT_EQ(effectsPlayed(stage.voice, t), 1);
        }
        EXPECT_EQ(room()["voicePlayed"][stage.usable - 1], true);
        stage.done(mix);
    }
}

TEST_F(MixerRoom, EachStepHandsOverToTheNextToolOnTime) {
    struct HandOver {
        int next;
        double iconAt, handAt;  // seconds after the step's last event
        std::function<void(MixerRoom&)> ready;
        std::function<void(MixerRoom&)> end;  // the step's last event and its frame
    };
    const auto tiltToPour = [](MixerRoom& r) {
        r.run("tilt -1.6 0 -0.9");
        r.frames(1);
    };
    const HandOver steps[] = {
        {2, 1, 3, [](MixerRoom& r) { r.mix.placeBottle(); }, tiltToPour},
        {3, 2, 3,
         [](MixerRoom& r) {
             r.reachTool(2);
             r.mix.placeJar();
         },
         tiltToPour},
        {4, 1, 1, [](MixerRoom& r) { r.reachTool(3); },
         [](MixerRoom& r) {
             r.mix.pressIcon(3);
             r.move(MixerPlayer::fingerFor(r.mix.boardZone(), mixer_reach::kLemon));
         }},
        {5, 3, 3,
         [](MixerRoom& r) {
             r.reachTool(4);
             r.mix.placeKnife();
         },
         [](MixerRoom& r) {
             r.press(kOnKnife);
             r.move({kOnKnife.x, kOnKnife.y - 80});
         }},
    };
    constexpr double kSlack = 2.0 / 60;
    for (const HandOver& s : steps) {
        SCOPED_TRACE(s.next);
        restart({});
        openOverHall(1, 4);
        s.ready(*this);
        ASSERT_EQ(mix.opacity(s.next), 254);
        s.end(*this);
        const double end = now();
        // The first moments the next icon is usable (and its shadow gone), and its hand shows.
        double iconAt = -1, shadowAt = -1, handAt = -1;
        const std::string shadow =
            "texture=Panel_Tool_mixer_shadow" + std::to_string(s.next) + ".png";
        while (now() < end + 4 && (iconAt < 0 || shadowAt < 0 || handAt < 0)) {
            frames(1);
            const double t = now() - end;
            if (iconAt < 0 && mix.opacity(s.next) == 255 && mix.icon(s.next)["visible"] == true)
                iconAt = t;
            if (shadowAt < 0 && node(shadow)["visible"] == false) shadowAt = t;
            int hands = 0;
            for (const json& hand : nodes("texture=Indication_Hand.png shown=true"))
                hands += hand["world"][0].get<float>() < 1000;
            if (handAt < 0 && hands > 0) handAt = t;
        }
        EXPECT_NEAR(iconAt, s.iconAt, kSlack);
        EXPECT_NEAR(shadowAt, s.iconAt, kSlack);
        EXPECT_NEAR(handAt, s.handAt, kSlack);
    }
}

TEST_F(MixerRoom, AToolLetGoOffItsZoneGoesBackToTheTray) {
    for (int d = 1; d <= 5; ++d) {
        SCOPED_TRACE(d);
        restart({});
        openOverHall(1, 4);
        reachTool(d);
        ASSERT_EQ(mix.opacity(d), 255);
        mix.pressIcon(d);
        wait(0.1);
        const json hint = node("texture=Mixer_hint" + std::to_string(d) + ".png");
        EXPECT_EQ(hint["scale"][0], 1.5) << "its picture hint pops up while it is held";

        // Held over the middle of the left wall, far from every zone.
        const Pt finger{120, 500};
        move(finger);
        const json held = mix.held(d);
        EXPECT_EQ(held["visible"], true);
        const Pt reach = d == 5 ? mixer_reach::kSpoon : Pt{0, 100};
        EXPECT_EQ(pos(held).x, finger.x + reach.x);
        EXPECT_EQ(pos(held).y, finger.y + reach.y);
        EXPECT_TRUE(controlsAway());
        // The lemon's icon stays; the spare lemons leave the tray instead.
        EXPECT_EQ(mix.icon(d)["visible"], d == 3);
        if (d == 3) {
            for (const json& spare : nodes("texture=Panel_Tool_mixer3_2.png"))
                EXPECT_EQ(spare["visible"], false);
        }
        EXPECT_EQ(room()["selectedTool"], d);

        lift(finger);
        EXPECT_EQ(room()["selectedTool"], 0);
        EXPECT_EQ(mix.held(d)["visible"], false);
        EXPECT_EQ(mix.icon(d)["visible"], true);
        EXPECT_EQ(mix.opacity(d), 255) << "still usable";
        EXPECT_EQ(node("texture=Mixer_hint" + std::to_string(d) + ".png")["scale"][0], 0);
        EXPECT_TRUE(controlsHome());
        if (d == 3) {
            for (const json& spare : nodes("texture=Panel_Tool_mixer3_2.png"))
                EXPECT_EQ(spare["visible"], true);
        }
        // Its hint hand shows the way again.
        int handsShown = 0;
        for (const json& hand : nodes("texture=Indication_Hand.png"))
            handsShown += hand["visible"] == true && hand["world"][0].get<float>() < 1000;
        EXPECT_EQ(handsShown, 1);
    }
}

TEST_F(MixerRoom, ATapOnTheEmptySlotOfAToolInUseLeavesTheToolWhereItIs) {
    struct Case {
        int d;
        const char* name;
    };
    // The bottle and the jar waiting to be tilted, the knife waiting for its swipe: their icons
    // are out of the tray but still marked usable.
    const Case cases[] = {
        {1, "the bottle on its place"}, {2, "the jar on its place"}, {4, "the knife on the board"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart({});
        openOverHall(1, 4);
        reachTool(c.d);
        const Pt slot = centre(mix.icon(c.d));
        if (c.d == 1) mix.placeBottle();
        if (c.d == 2) mix.placeJar();
        if (c.d == 4) mix.placeKnife();
        const json before = mix.held(c.d);
        ASSERT_EQ(before["visible"], true);
        const double t = now();
        press(slot);
        move({slot.x + 5, slot.y + 5});
        lift({slot.x + 5, slot.y + 5});
        EXPECT_EQ(effectsSince(t), 0);
        const json after = mix.held(c.d);
        EXPECT_EQ(after["visible"], true);
        EXPECT_EQ(after["pos"], before["pos"]);
        EXPECT_EQ(mix.icon(c.d)["visible"], false);
    }
}

TEST_F(MixerRoom, TheBottleTheJarAndTheLemonGiveTheControlsBackOnTheirZoneTheKnifeAndSpoonDoNot) {
    openOverHall(1, 4);
    mix.pressIcon(1);
    move(MixerPlayer::fingerFor(mix.bottleZone(), mixer_reach::kBottle));
    EXPECT_EQ(room()["selectedTool"], 0) << "the bottle has arrived";
    EXPECT_TRUE(controlsHome());
    EXPECT_EQ(room()["accelerometerEnabled"], true);
    lift(MixerPlayer::fingerFor(mix.bottleZone(), mixer_reach::kBottle));
    for (int i = 0; i < 3; ++i) mix.tilt(-0.5);
    wait(1.1);
    mix.placeJar();
    EXPECT_TRUE(controlsHome());
    EXPECT_EQ(mix.held(2)["z"], 1) << "the jar goes behind the bowl";
    for (int i = 0; i < 3; ++i) mix.tilt(-0.5);
    wait(2.1);
    mix.dropOn(3, mix.boardZone(), mixer_reach::kLemon);
    EXPECT_TRUE(controlsHome());
    EXPECT_GT(pos(mix.held(3)).x, 1000) << "the lemon in hand is parked";
    wait(1.1);

    mix.placeKnife();
    EXPECT_EQ(room()["cutMode"], true);
    EXPECT_TRUE(controlsAway()) << "until the cut test shows them";
    mix.cutLemon();
    EXPECT_TRUE(controlsHome());

    mix.stir();
    EXPECT_TRUE(controlsAway());
    wait(3.05);
    // The completion brings the panel and the menu back; the skip button has gone for good.
    EXPECT_EQ(menu()["pos"], json::array({70, 970}));
    EXPECT_EQ(node("texture=skipBtn.png")["scale"][0], 0);
}

TEST_F(MixerRoom, TheMenuButtonAndTheBackKeyLeaveMidPourForANewHall) {
    struct Case {
        const char* name;
        bool menuButton;  // else the back key
    };
    for (const Case& c : {Case{"menu button", true}, Case{"back key", false}}) {
        SCOPED_TRACE(c.name);
        restart({});
        openOverHall(1, 1);
        std::weak_ptr<eng::Scene> oldHall = driver().engine().director().getSceneStack().front();
        mix.placeBottle();
        mix.tilt(-1.0);
        ASSERT_EQ(room()["accelerometerEnabled"], true);
        const double t = now();
        if (c.menuButton) {
            const Pt menu = centre(node("texture=Setting_menu.png layer=MixerView"));
            press(menu);
            lift(menu);
        } else {
            run("back");
            frames(1);
        }
        wait(1.1);  // the 1 s fade
        EXPECT_EQ(stack(), json::array({"Hall"}));
        EXPECT_TRUE(oldHall.expired()) << "a new hall, not the one beneath";
        EXPECT_EQ(effectsPlayed("Other button.mp3", t), c.menuButton ? 1 : 0);
        // The sensor still reports; nothing of the room is left to turn or pour.
        mix.tilt(-1.0);
        EXPECT_EQ(effectsPlayed("oil  pour.mp3", t), 0);
    }
}

TEST_F(MixerRoom, TheSkipButtonTakesNoTapWhileItIsHidden) {
    run("store-set CoinCollect int 40");
    openOverHall(1, 4);
    const Pt skip = centre(node("texture=skipBtn.png"));
    mix.pourOil();
    mix.pourHoney();
    mix.layLemon();
    mix.placeKnife();  // hidden until a move on the knife
    ASSERT_FALSE(node("texture=skipBtn.png")["visible"]);
    press(skip);
    lift(skip);
    EXPECT_EQ(driver().state()["globals"]["CountCoincollect"], 40);
    EXPECT_EQ(stack(), json::array({"Hall", "MixerView"}));

    // Shown again, it skips.
    mix.swipe(kOnKnife, {kOnKnife.x, kOnKnife.y - 80});
    ASSERT_TRUE(node("texture=skipBtn.png")["visible"]);
    press(skip);
    lift(skip);
    EXPECT_EQ(driver().state()["globals"]["CountCoincollect"], 30);
    EXPECT_EQ(stack(), json::array({"Hall"}));
}

TEST_F(MixerRoom, TheSpoonStirsForThreeSecondsThenThePopupGrows) {
    openOverHall(1, 1);
    mix.pourOil();
    mix.pourHoney();
    mix.layLemon();
    mix.cutLemon();
    const double t = now();
    mix.stir();
    const json spoon = mix.held(5);
    EXPECT_EQ(spoon["rotation"], -40);
    EXPECT_EQ(spoon["visible"], true);
    EXPECT_EQ(effectsPlayed("stir slow.mp3", t), 1);
    EXPECT_EQ(mixture()["texture"], "oile_animation1.png");

    // Until 3 s the spoon goes round the bowl and, from 0.5 s on, the mixture turns through
    // its ten frames, 0.2 s each.
    std::set<std::string> seen;
    std::set<std::pair<int, int>> spoonPlaces;
    while (now() < t + 2.9) {
        wait(0.1);
        seen.insert(mixture()["texture"].get<std::string>());
        const Pt at = pos(mix.held(5));
        spoonPlaces.insert({static_cast<int>(at.x), static_cast<int>(at.y)});
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_GE(spoonPlaces.size(), 5u) << "the spoon stirs";
    EXPECT_EQ(mix.held(5)["visible"], true);

    // At 3 s the stirring stops where it is and the spoon goes.
    wait(0.15);
    const std::string last = mixture()["texture"];
    EXPECT_EQ(mix.held(5)["visible"], false);
    EXPECT_EQ(effectsPlayed("PARTICLE 1.mp3", t), 1) << "the stir's burst at 2 s";
    wait(0.5);
    EXPECT_EQ(mixture()["texture"], last);
    EXPECT_EQ(mixture()["actions"], 0);

    // The popup waits 1 s after the completion, then grows for 0.5 s; the phase burst comes
    // 1 s after the completion too.
    wait(t + 3.95 - now());
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 0);
    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", t), 0);
    wait(t + 4.55 - now());
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", t), 1);
    EXPECT_EQ(effectsPlayed("STIR IT WELL .mp3", t - 10), 1) << "no voice at the completion";
}

}  // namespace
}  // namespace glimmora::testing
