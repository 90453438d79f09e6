// The parent's corner: the gear's fourth button opens a gate that only a finger held still on
// its padlock for three seconds passes (the ring of beads fills meanwhile); behind it four
// pictures switch the parent's options, each saved at once in a key of its own. Pictures of the
// gate mid-hold and of the corner are kept for people to look at.
#include "common/pictures.h"
#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

constexpr int kParentTag = 1004;
constexpr const char* kKeys[] = {"ParentRelaxedPatience", "ParentTapToMove", "ParentTiltByTouch",
                                 "ParentHintsEveryTime"};
constexpr const char* kPictures[] = {"Parent_relaxed.png", "Parent_tap.png", "Parent_tilt.png",
                                     "Parent_hints.png"};

class ParentCorner : public MenuTest {
  protected:
    json parentButton() { return only("class=MenuItemImage tag=" + std::to_string(kParentTag)); }
    void openGate() {
        toMainScreen();
        tapImage("Setting_setting.png");
        wait(1.1);  // fanned out and enabled
        tap(parentButton());
        frames(1);
        ASSERT_TRUE(fields("ParentGate").is_object()) << "the gate did not open";
    }
    std::vector<float> lock() { return centre(only("texture=Parent_lock.png")); }
    std::string at(std::vector<float> p, float dx = 0, float dy = 0) {
        return std::to_string(p[0] + dx) + " " + std::to_string(p[1] + dy);
    }
    bool cornerOpen() { return fields("ParentCorner").is_object(); }
    int beadsLit() { return fields("ParentGate")["beadsLit"].get<int>(); }
    // Held still on the padlock for the whole three seconds (and two frames of slack).
    void passGate() {
        const std::vector<float> p = lock();
        run("down " + at(p));
        frames(182);
        run("up " + at(p));
        frames(1);
        ASSERT_TRUE(cornerOpen());
    }
    json option(size_t i) { return only("texture=" + std::string(kPictures[i])); }
    // The picture on option i's badge: a tick when on, a cross when off.
    std::string badge(size_t i) {
        const json id = fields("ParentCorner")["badge"][i];
        for (const json& n : nodes("class=Sprite layer=ParentCorner"))
            if (n["id"] == id) return n["texture"];
        return "none";
    }
};

TEST_F(ParentCorner, TheGearFansOutTheParentButtonFourthBelowIt) {
    toMainScreen();
    EXPECT_EQ(parentButton()["enabled"], false);
    tapImage("Setting_setting.png");
    wait(1.1);
    const json b = parentButton();
    EXPECT_EQ(b["enabled"], true);
    EXPECT_EQ(b["texture"], "Setting_parent.png");
    EXPECT_NEAR(b["world"][0].get<float>(), 70.f, 0.01f);
    EXPECT_NEAR(b["world"][1].get<float>(), 981.f - 4 * b["bbox"][3].get<float>(), 0.01f);
    // Closed again, it goes back behind the gear with the others.
    tapImage("Setting_setting.png");
    wait(1.1);
    EXPECT_EQ(parentButton()["enabled"], false);
    EXPECT_NEAR(parentButton()["world"][1].get<float>(), 981.f, 0.01f);
}

// What a child does by chance never passes: taps, short presses, a press that wanders off or
// starts beside the padlock, a second finger. The ring empties each time.
TEST_F(ParentCorner, OnlyAStillFingerHeldThreeSecondsOnThePadlockPassesTheGate) {
    openGate();
    const std::vector<float> p = lock();
    struct Try {
        const char* what;
        std::vector<std::string> lines;
        int litAtEnd;  // beads lit just before the finger lifts
    };
    const Try tries[] = {
        {"a tap", {"down " + at(p), "frames 1"}, 0},
        {"a press one frame short", {"down " + at(p), "frames 178"}, 11},
        {"a press that slides away at the end",
         {"down " + at(p), "frames 120", "move " + at(p, 40), "frames 70"},
         0},
        {"a press beside the padlock", {"down " + at(p, 0, 200), "frames 200"}, 0},
        {"a second finger on the way",
         {"down " + at(p), "frames 100", "down 600 100 1", "frames 1", "up 600 100 1", "frames 90"},
         0},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(t.what);
        for (const std::string& line : t.lines) run(line);
        EXPECT_EQ(beadsLit(), t.litAtEnd);
        EXPECT_FALSE(cornerOpen());
        run("up " + at(p));
        frames(1);
        EXPECT_EQ(beadsLit(), 0) << "lifting the finger empties the ring";
        EXPECT_TRUE(fields("ParentGate").is_object());
    }
    // Trembling a little is still holding still; the ring fills a bead a quarter second.
    run("down " + at(p));
    frames(92);
    EXPECT_EQ(beadsLit(), 6);
    run("move " + at(p, 12, -9));
    frames(90);
    EXPECT_TRUE(cornerOpen());
    EXPECT_FALSE(fields("ParentGate").is_object());
    run("up " + at(p));
    frames(1);
    EXPECT_EQ(running(), "Main_screen");
}

TEST_F(ParentCorner, WhileTheGateIsOpenNothingBeneathItReactsAndItsCrossClosesIt) {
    openGate();
    tapImage("Main_screen_play.png");
    wait(1.6);
    EXPECT_EQ(running(), "Main_screen");
    tapImage("Setting_setting.png");  // the panel's buttons are under the dim too
    EXPECT_EQ(fields("Main_screen")["panelClosed"], false);
    tapImage("PopUp_Close.png");
    frames(1);
    EXPECT_FALSE(fields("ParentGate").is_object());
    EXPECT_FALSE(cornerOpen());
    // The back key closes it as well, and only it: the game stays.
    tap(parentButton());
    frames(1);
    ASSERT_TRUE(fields("ParentGate").is_object());
    const double t = now();
    back();
    EXPECT_FALSE(fields("ParentGate").is_object());
    EXPECT_TRUE(javaSince(t).empty());
    EXPECT_EQ(running(), "Main_screen");
}

TEST_F(ParentCorner, EachPictureSwitchesItsOptionAndSavesItAtOnce) {
    openGate();
    passGate();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kKeys[i]);
        EXPECT_TRUE(stored(kKeys[i]).is_null()) << "untouched, the key is not written";
        EXPECT_EQ(badge(i), "Parent_off.png");
        EXPECT_EQ(option(i)["opacity"], 150);
    }
    tap(option(1));
    tap(option(3));
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kKeys[i]);
        const bool on = i == 1 || i == 3;
        EXPECT_EQ(fields("ParentCorner")["optionOn"][i], on);
        EXPECT_EQ(badge(i), on ? "Parent_on.png" : "Parent_off.png");
        EXPECT_EQ(option(i)["opacity"], on ? 255 : 150);
        if (on) {
            EXPECT_EQ(stored(kKeys[i]), true);
        }
    }
    tap(option(3));
    EXPECT_EQ(stored(kKeys[3]), false);
    // Saved: a new process of the game finds the corner as it was left.
    start();
    openGate();
    passGate();
    EXPECT_EQ(fields("ParentCorner")["optionOn"], json::parse("[false, true, false, false]"));
    tapImage("Answer_yes.png");
    frames(1);
    EXPECT_FALSE(cornerOpen());
    EXPECT_EQ(running(), "Main_screen");
    // Closed, the main screen plays on.
    tapImage("Main_screen_play.png");
    wait(1.6);
    EXPECT_EQ(running(), "LevelScreen");
}

TEST_F(ParentCorner, PicturesOfTheGateMidHoldAndOfTheCorner) {
    openGate();
    const std::vector<float> p = lock();
    run("down " + at(p));
    frames(100);
    keepPicture(driver(), "parent_gate.png");
    frames(82);
    run("up " + at(p));
    frames(1);
    ASSERT_TRUE(cornerOpen());
    tap(option(0));
    tap(option(1));
    frames(10);
    keepPicture(driver(), "parent_corner.png");
}

}  // namespace
}  // namespace glimmora::testing
