// The frame every treatment room shares, on the spa room and on a small room of the tests' own
// that takes the pimple room's values of the frame: the skip button and its price, Done, the
// back key, the menu button, the coin box, the portrait and its blink, the hidden settings
// panel, the completion popup and the ways back to the hall.
#include <memory>

#include "app/game_state.h"
#include "app/scaling.h"
#include "app/scene_layer.h"
#include "platform/director/director.h"
#include "platform/engine.h"
#include "rooms/room_test_support.h"
#include "rooms/spa/spa_view.h"
#include "rooms/treatment_room.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// A one-step room on the frame: its back key comes on late, it re-reads the coins, it has the
// pimple room's portrait with a spot between the face and the brows, and a tap on the spot
// completes it the pimple room's way.
class SpotRoom : public TreatmentRoom {
  public:
    SpotRoom() : TreatmentRoom(kSpec) {}
    static eng::ScenePtr scene() { return sceneWith<SpotRoom>(); }
    static std::shared_ptr<SpotRoom> create() { return createLayer<SpotRoom>(); }
    const char* className() const override { return "SpotRoom"; }

  protected:
    void startEntryVoice() override {
        eng::Engine::current().audio().playEffect("level screen.mp3");
    }
    // The spot is a child of the face layer, so it is squeezed and shifted with the portrait. It
    // shares the z of 0 it is given here with siblings added around it, so the moment of adding is
    // what puts it over the face and under the brows.
    void addAfterCharacter(eng::Layer& face) override {
        auto spot = eng::Sprite::create("Pimple.png");
        spot->setPosition(designPos(433, 383));
        // A plain pointer that owns nothing: the face layer keeps the sprite alive once it is
        // added.
        spot_ = spot.get();
        face.addChild(spot, 0);
    }
    void buildContent() override {}
    // The touch is in the room's space, while the spot's box is in the face layer's, which is
    // squeezed to 0.85 in height and moved. Going through world space brings the touch into the
    // same space as the box; without that, a tap on the spot as drawn would be compared with its
    // unsqueezed place.
    void onRoomTouchBegan() override {
        const eng::Vec2 onFace = faceLayer()->convertToNodeSpace(convertToWorldSpace(touchPoint()));
        if (spot_->getBoundingBox().containsPoint(onFace)) showCompletion(kDone);
    }

  private:
    // Several tests lean on these values: the back key is off at the start, the coins are read
    // again from the store, and the popup's text keeps its font size instead of being fitted.
    static constexpr RoomSpec kSpec{
        .roomId = kPimpleRoomId,
        .analyticsScreen = "Glimmora_SpotRoom",
        .background = "spa_I_Pad.png",
        .keyBackAtStart = false,
        .touchAtStart = true,
        .touchOnAfter = 0.f,
        .particleZ = 100,
        .particleGlobal = &tool_particle,
        .panelGlobal = &setting_pimple,
        .rereadCoins = true,
        .coinZ = 0,
        .portrait = &kPimplePortrait,
        .faceZ = 1,
        .faceSqueezeY = 0.85f,
        .faceOffset = {0, -80},
        .popupZ = 0,
        .popupFont = "Arial",
        .fitPopupText = false,
    };
    // The popup test counts on these times: the burst is due 1 s after the tap, and the popup
    // waits 1 s and then grows for 0.5 s to its full size, so it is complete by 1.5 s.
    static constexpr CompletionStyle kDone{
        .burstDelay = 1.f,
        .voice = "WOW MY PIMPLE IS GONE THANK YOU FOR THE HELP .mp3",
        .popupDelay = 1.f,
        .popupScale = 1.f,
        .popupSeconds = 0.5f,
        .showControls = false,
    };
    eng::Sprite* spot_ = nullptr;
};

class RoomFrame : public RoomTest {
  protected:
    // The hall is run first so that the room has a scene to return to, and the frame lets the
    // pushed room take the stage before a test looks at it.
    void openSpotRoomOverHall() {
        run("scene Hall");
        driver().engine().director().pushScene(SpotRoom::scene());
        frames(1);
    }
    // The id of the hall layer at the bottom of the stack.
    int hallId() {
        // The first match is the lowest hall; -1 stands for no hall at all, so a comparison of ids
        // still has a value to work with.
        const json halls = nodes("class=Hall");
        return halls.empty() ? -1 : halls.front()["id"].get<int>();
    }
    void tap(Pt p) {
        press(p);
        lift(p);
    }
    // Looked up anew at each call, so the button must be at a usable size. The test of the
    // shrunken button gives its place in numbers instead.
    Pt skip() { return centre(node("texture=skipBtn.png")); }
    Pt menuButton() { return centre(node("texture=Setting_menu.png layer=SpaView")); }
    // The coin total is held twice: this reads the running global, while `store("CoinCollect")`
    // reads the saved value. Tests that care about both must set and check both.
    int coins() { return driver().state()["globals"]["CountCoincollect"].get<int>(); }
    json store(const char* key) { return driver().state()["store"][key]; }
};

// Opens the spa in both modes, since the tool panel's layer is the one value here that differs: z
// 0 in mode 1 and z 3 in mode 2.
TEST_F(RoomFrame, TheSpaRoomOpensWithItsValuesOfTheFrame) {
    struct Case {
        int mode;
        int panelZ;  // the tool panel layer
    };
    for (const Case c : {Case{1, 0}, Case{2, 3}}) {
        SCOPED_TRACE(c.mode);
        openSpaOverHall(c.mode, 1, 4);
        const json room = spa();
        EXPECT_EQ(room["keyBackEnabled"], true) << "at once, not after 1.5 s";
        EXPECT_EQ(room["touchEnabled"], true);
        EXPECT_EQ(driver().state()["globals"]["whichLevel"], kSpaRoomId);

        // The face layer squeezes the portrait to 0.85 about the screen's centre; the room's own
        // targets are not squeezed.
        const json squeezed = nodes("class=Layer layer=SpaView");
        // Each comparison adds 0 or 1, so the sum is the number of layers with that scale. Exactly
        // one may be squeezed.
        int faces = 0;
        for (const json& l : squeezed) faces += l["scale"] == json::array({1, 0.85});
        EXPECT_EQ(faces, 1);
        // The portrait's 510 becomes 510.3 after the squeeze about 512. The first pimple on the
        // next line stays at 623; squeezed the same way it would be at 606.35.
        EXPECT_FLOAT_EQ(pos(node("texture=Spa_Character1.png")).y, 512 + (510 - 512) * 0.85f);
        EXPECT_FLOAT_EQ(pimples()[0].y, 623);

        const json panel = node("texture=Spa_Panel.png");
        EXPECT_EQ(pos(panel).y, 85);
        int panelLayers = 0;
        // Other layers of the room may share this z, so at least one is asked for, not exactly
        // one.
        for (const json& l : squeezed) panelLayers += l["z"] == c.panelZ;
        EXPECT_GE(panelLayers, 1);
        EXPECT_EQ(node("class=ParticleSetup")["z"], 1000);
        const json skip = node("texture=skipBtn.png");
        EXPECT_EQ(skip["z"], 3000);
        EXPECT_EQ(skip["scale"], json::array({1, 1}));
        const json menu = node("class=Menu layer=SpaView");
        EXPECT_EQ(menu["z"], 1000);
        EXPECT_EQ(menu["pos"], json::array({70, 970}));
        const json menuItem = node("texture=Setting_menu.png layer=SpaView");
        EXPECT_EQ(menuItem["tag"], 1001);
        EXPECT_EQ(menuItem["scale"], json::array({1, 0.8}));
        int popups = 0;
        // Both the z and the zero scale are needed to single out the popup among the room's
        // layers.
        for (const json& l : squeezed) popups += l["z"] == 100 && l["scale"] == json::array({0, 0});
        EXPECT_EQ(popups, 1) << "the completion popup, grown only at the end";
    }
}

// The button shows when the level is 4 or more, or when the store already holds the unlock. The
// last case, level 1 with a stored 1, separates the second reason from the first.
TEST_F(RoomFrame, SkipButtonUnlocksForGoodOnLevelFour) {
    struct Case {
        const char* name;
        int level;
        int storedBefore;
        bool shown;
    };
    const Case cases[] = {
        {"level 1, fresh", 1, 0, false},          {"level 3, fresh", 3, 0, false},
        {"level 4, fresh", 4, 0, true},           {"level 12, fresh", 12, 0, true},
        {"level 1, unlocked before", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, because opening on level 4 stores a 1 that would otherwise
        // unlock the button for the cases that follow.
        run("store-set SkipBtnTrue int " + std::to_string(c.storedBefore));
        openSpaAlone(1, 1, c.level);
        const json button = node("texture=skipBtn.png");
        // The comparison works both ways: a shown button must stand exactly at 690, 766, and a
        // hidden one must not.
        EXPECT_EQ(pos(button).x == 690 && pos(button).y == 766, c.shown) << button.dump();
        EXPECT_EQ(store("SkipBtnTrue"), c.shown ? 1 : 0);
        EXPECT_EQ(driver().state()["globals"]["IsSkipBtnTrue"], c.shown ? 1 : 0);
    }
    // Once a room has opened on level 4, every room on every level shows the button.
    run("store-set SkipBtnTrue int 0");
    // The arguments are mode, look and level: the first opening unlocks the button on level 4, and
    // the second, in the other mode on level 1, must still show it.
    openSpaAlone(1, 1, 4);
    openSpaAlone(2, 1, 1);
    EXPECT_EQ(pos(node("texture=skipBtn.png")).x, 690);
}

TEST_F(RoomFrame, SkipSpendsTenCoinsEvenBelowZeroAndReturnsToTheHall) {
    // The store and the global start equal, so both can be checked for the same result, 5 - 10 =
    // -5. Having too few coins does not stop the skip.
    run("store-set CoinCollect int 5");
    run("global CountCoincollect 5");
    openSpaOverHall(1, 1, 4);
    const double start = now();
    tap(skip());
    EXPECT_EQ(coins(), -5);
    EXPECT_EQ(store("CoinCollect"), -5);
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", start), 1);
    EXPECT_EQ(stack(), json::array({"Hall"}));
}

// The coins go 30, 20, 20, 10. The refused tap at 0.9 s must not start the second over, or the tap
// 0.1 s after it would be refused as well.
TEST_F(RoomFrame, SkipTakesNoSecondTapWithinOneSecond) {
    run("global CountCoincollect 30");
    openSpaAlone(1, 1, 4);  // nothing beneath: the room stays to be tapped again
    tap(skip());
    EXPECT_EQ(coins(), 20);
    wait(0.9);
    tap(skip());
    EXPECT_EQ(coins(), 20);
    wait(0.1);
    tap(skip());
    EXPECT_EQ(coins(), 10);
}

TEST_F(RoomFrame, SkipButtonShrunkToNothingTakesNoTaps) {
    // `shrink` runs after the room has opened and brings the button to scale 0 in its own way.
    // `finger` must differ from the finger that holds the tool, or the tap would not be a second
    // touch.
    struct Case {
        const char* name;
        std::function<void(RoomFrame&)> shrink;
        std::string finger;  // the touch id of the tap
    };
    const Case cases[] = {
        {"once the treatment is done", [](RoomFrame& t) { t.playSteam(); }, "0"},
        {"under a second finger while a tool is held",
         [](RoomFrame& t) {
             // There is no matching "up", so the tool stays held while the second finger taps.
             t.run("down " +
                   spa_player_detail::at(t.centre(t.node("texture=Spa_Bubble_Mask.png"))));
             t.wait(0.3);
             EXPECT_EQ(t.spa()["heldTool"], "bubbleMask");
         },
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("global CountCoincollect 30");
        openSpaOverHall(2, 1, 4);
        c.shrink(*this);
        // Checked first, so that the case cannot pass with a button that never shrank.
        ASSERT_EQ(node("texture=skipBtn.png")["scale"][0], 0);
        // The hall lies beneath the room, so a skip that got through would change the stack as
        // well as the coins.
        const json before = stack();
        // Exactly where its centre was: the one point a box of no size still holds.
        run("down 690 766 " + c.finger);
        frames(1);
        run("up 690 766 " + c.finger);
        frames(1);
        EXPECT_EQ(coins(), 30);
        EXPECT_EQ(stack(), before) << "still in the room";
    }
}

// The click sound counts the taps that were taken. The counts run from `start` and are totals: 1
// after the first tap, still 1 for the tap half a second later, and 2 once a further 0.1 s has
// passed.
TEST_F(RoomFrame, DoneTakesNoSecondTapWithinItsPress) {
    openSpaAlone(2, 1, 1);
    playSteam();
    const double start = now();
    tapDone();
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", start), 1);
    wait(0.5);
    tapDone();
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", start), 1);
    wait(0.1);
    tapDone();
    EXPECT_EQ(effectsPlayed("Tap Button.mp3", start), 2);
}

// The room opens with its popup at scale 0. A tap where Done will later be must reach nothing, or
// the room would be left before the treatment is played.
TEST_F(RoomFrame, HiddenDoneButtonCannotBeTapped) {
    openSpaOverHall(1, 1, 1);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 0);
    tap({384, 378});  // where Done shows once the popup is up
    EXPECT_EQ(stack(), json::array({"Hall", "SpaView"}));
}

// The two late cases lie 0.1 s either side of the moment the key comes on, 1.5 s after opening:
// 1.4 s is refused and 1.6 s leaves.
TEST_F(RoomFrame, BackKeyLeavesForANewHallWhereTheRoomAllowsIt) {
    struct Case {
        const char* name;
        bool spa;          // else the room with the late back key
        double pressedAt;  // seconds after the room opened
        bool leaves;
    };
    const Case cases[] = {
        {"spa, at once", true, 0.1, true},
        {"late back key, before 1.5 s", false, 1.4, false},
        {"late back key, after 1.5 s", false, 1.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spa) {
            openSpaOverHall(1);
        } else {
            openSpotRoomOverHall();
        }
        // Noted before leaving, since the stack names only classes: the old hall and a new one
        // would both read "Hall", and only the id tells them apart.
        const int oldHall = hallId();
        wait(c.pressedAt);
        const double pressed = now();
        run("back");
        wait(1.1);  // the 1 s fade
        // When the key is still off, the room must be on top even after the time a fade would have
        // taken; the checks on leaving do not apply.
        if (!c.leaves) {
            EXPECT_EQ(stack().back(), c.spa ? "SpaView" : "SpotRoom");
            continue;
        }
        EXPECT_EQ(stack(), json::array({"Hall"}));
        EXPECT_NE(hallId(), oldHall) << "a new hall, not the one beneath";
        // The key leaves without the click that the menu button makes, and stops the effects that
        // are playing.
        EXPECT_EQ(effectsPlayed("Other button.mp3", pressed), 0);
        bool stopped = false;
        const json log = logSince(pressed);
        for (const json& e : log["sounds"]) stopped |= e["op"] == "stop-all-effects";
        EXPECT_TRUE(stopped);
    }
}

TEST_F(RoomFrame, MenuButtonLeavesForANewHallAndReleasesTheOldOne) {
    openSpaOverHall(1);
    // A weak pointer watches the old hall without owning it. A shared one would keep the scene
    // alive itself, and the check for its release could not pass.
    std::weak_ptr<eng::Scene> oldHall = driver().engine().director().getSceneStack().front();
    const int oldHallId = hallId();
    const double start = now();
    tap(menuButton());
    EXPECT_EQ(effectsPlayed("Other button.mp3", start), 1);
    frames(1);  // the change takes the stage at the next frame
    EXPECT_TRUE(driver().state()["transition"]);
    // Past the end of the 1 s fade, since the old scenes are only expected to be gone when it is
    // over.
    wait(1.1);
    EXPECT_EQ(stack(), json::array({"Hall"}));
    EXPECT_NE(hallId(), oldHallId);
    EXPECT_TRUE(oldHall.expired()) << "the hall left beneath the room is released";
}

// The spa room's opening line is a sound step 1 s after the room opens. The menu button stops
// the room's timers but not its actions, so a line still to come is heard during the 1 s fade
// and cut when the room goes with the fade's end; the back key stops the actions, and no line
// comes.
TEST_F(RoomFrame, AnOpeningLineStillToComePlaysInTheMenuButtonsFade) {
    const char* lines[] = {"IT;S TIME FOR SPA.mp3", "IT;S A SPA TIME .mp3",
                           "I NEED A SPA TREATMENT CAN YOU HELP ME .mp3"};
    struct Case {
        const char* name;
        bool byMenu;  // else the back key
    };
    for (const Case& c : {Case{"menu button", true}, Case{"back key", false}}) {
        SCOPED_TRACE(c.name);
        openSpaOverHall(1);
        const double opened = now();
        // Pressing at 0.3 s puts the fade at about 0.3 to 1.3 s, so the line due at 1.0 s falls
        // inside it.
        wait(0.3);
        const double pressed = now();
        if (c.byMenu)
            tap(menuButton());
        else
            run("back");
        // Runs to about 1.5 s, past both the line's start and the end of the fade, so the log
        // holds the start and the cut.
        wait(1.2);
        ASSERT_EQ(stack(), json::array({"Hall"}));
        const double faded = pressed + 1.0;  // within a frame or two
        const json sounds = logSince(opened)["sounds"];
        // 0 means that no line was found, which is what the back key must give and the menu button
        // must not.
        unsigned id = 0;
        double startedAt = 0;
        for (const json& e : sounds)
            for (const char* line : lines)
                if (e["op"] == "effect" && e["file"] == line) {
                    id = e["id"].get<unsigned>();
                    startedAt = e["t"].get<double>();
                }
        if (!c.byMenu) {
            EXPECT_EQ(id, 0u) << sounds.dump();
            continue;
        }
        ASSERT_NE(id, 0u) << sounds.dump();
        // The allowance is two and a half frames of 1/60 s, about 0.04 s.
        EXPECT_NEAR(startedAt - opened, 1.0, 2.5 / 60);
        EXPECT_LT(startedAt, faded);
        // Stays at -1 if the sound is never stopped, which is far enough from the fade's end to
        // fail the check.
        double cutAt = -1;
        for (const json& e : sounds)
            if (e["op"] == "stop-effect" && e["id"] == id) cutAt = e["t"].get<double>();
        EXPECT_NEAR(cutAt, faded, 3.5 / 60) << sounds.dump();
    }
}

// The whole stack is compared after each exit, so a hall or room left behind shows up in the very
// round that left it.
TEST_F(RoomFrame, TenExitsByTheMenuButtonLeaveOneHall) {
    run("scene Hall");
    for (int exit = 1; exit <= 10; ++exit) {
        SCOPED_TRACE(exit);
        run("global WhichSpaLevel 1");
        driver().engine().director().pushScene(SpaView::scene());
        frames(1);
        ASSERT_EQ(stack(), json::array({"Hall", "SpaView"}));
        tap(menuButton());
        wait(1.1);
        EXPECT_EQ(stack(), json::array({"Hall"}));
    }
}

// The label is drawn from the total at opening and is not updated: after the skip the global is
// 32, yet the label still reads 42.
TEST_F(RoomFrame, CoinBoxShowsTheTotalAsTheRoomOpened) {
    run("global CountCoincollect 42");
    openSpaAlone(1, 1, 4);
    const json label = node("class=Label text=42");
    EXPECT_EQ(label["font"], "Arial");
    EXPECT_EQ(label["fontSize"], 30);
    EXPECT_EQ(label["color"], json::array({0, 0, 0}));
    EXPECT_EQ(label["pos"], json::array({394, 968}));
    tap(skip());  // spends 10, and the room stays (nothing beneath)
    EXPECT_EQ(coins(), 32);
    EXPECT_EQ(nodes("class=Label text=42").size(), 1u);
}

TEST_F(RoomFrame, ARoomThatRereadsTheCoinsShowsTheStoredTotal) {
    // Only the store is set, so a global of 7 shows that the room copied the saved total when it
    // opened.
    run("store-set CoinCollect int 7");
    openSpotRoomOverHall();
    EXPECT_EQ(coins(), 7);
    EXPECT_EQ(nodes("class=Label text=7").size(), 1u);
}

TEST_F(RoomFrame, PortraitIsStackedFromTheLooksParts) {
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE(look);
        openSpaAlone(1, look, 1);
        const std::string n = std::to_string(look);
        struct Part {
            std::string image;
            Pt pos;
        };
        // Listed from back to front. The places are the same for every look except for the closed
        // eyes, which are at y 549 for look 2 and 542 for the others.
        const Part parts[] = {
            {"Spa_Eye_Back" + n + ".png", {389, 539}},
            {"Spa_Eye_Ball" + n + ".png", {389, 541}},
            {"Spa_Character" + n + ".png", {384, 510}},
            {"Spa_Eye_Brow" + n + ".png", {385, 609}},
            {"Spa_Towel.png", {388, 710}},
            {"Char1_Ear.png", {389, 508}},
            {"Spa_Cloth.png", {385, 101}},
            {"Spa_Eye_Lash1.png", {387, 558}},
            // Closed eyes: look 2's sit higher.
            {"EyeBlink_" + n + ".png", look == 2 ? Pt{389, 549} : Pt{391, 542}},
            // Her laugh at Done, over the mouth.
            {"Spa_Smile.png", {385, 425}},
        };
        // Each part must have a higher id than the one before it in the list, so moving an entry
        // in the list changes what is checked. Starting at -1 lets the first part pass with any id
        // from 0 up.
        int lastId = -1;
        for (const Part& p : parts) {
            const json part = node("texture=" + p.image);
            EXPECT_EQ(part["pos"], json::array({p.pos.x, p.pos.y})) << p.image;
            EXPECT_GT(part["id"].get<int>(), lastId) << p.image << " is stacked in order";
            lastId = part["id"].get<int>();
        }
        EXPECT_EQ(node("texture=EyeBlink_" + n + ".png")["visible"], false);
        EXPECT_EQ(node("texture=Spa_Smile.png")["visible"], false);
        const json globals = driver().state()["globals"];
        for (const char* g : {"which_charecter", "eye_back", "eye_ball", "eye_brow", "Eye_Blinks"})
            EXPECT_EQ(globals[g], look) << g;
        EXPECT_EQ(globals["whichLevel"], kSpaRoomId);
    }
}

// The small room uses the pimple room's portrait, whose brows are at y 600 and towel at 389, 708,
// where the spa's are at 609 and 388, 710.
TEST_F(RoomFrame, TheRoomsOwnPortraitPlacesAndFaceSprites) {
    openSpotRoomOverHall();
    EXPECT_EQ(node("texture=Spa_Eye_Brow1.png")["pos"], json::array({385, 600}));
    EXPECT_EQ(node("texture=Spa_Towel.png")["pos"], json::array({389, 708}));
    // The room's spot is drawn over the face and under the brows.
    const int face = node("texture=Spa_Character1.png")["id"];
    const int spot = node("texture=Pimple.png")["id"];
    const int brow = node("texture=Spa_Eye_Brow1.png")["id"];
    EXPECT_LT(face, spot);
    EXPECT_LT(spot, brow);
    EXPECT_EQ(driver().state()["globals"]["whichLevel"], kPimpleRoomId);
    EXPECT_EQ(driver().state()["globals"]["tool_particle"], "ParticleSetup");
    EXPECT_EQ(driver().state()["globals"]["setting_pimple"], "SettingPanel");
}

TEST_F(RoomFrame, EyesBlinkEveryThreeSeconds) {
    openSpaAlone(1, 1, 1);
    // Lids and lashes are both checked, in this state and the open one, since they must swap
    // together: `open` is not merely the opposite of `closed`, and a mix of the two fails both.
    const auto closed = [&] {
        return node("texture=EyeBlink_1.png")["visible"] == true &&
               node("texture=Spa_Eye_Lash1.png")["visible"] == false;
    };
    const auto open = [&] {
        return node("texture=EyeBlink_1.png")["visible"] == false &&
               node("texture=Spa_Eye_Lash1.png")["visible"] == true;
    };
    // The waits add up to 2.95, 3.05, 3.25 and 6.25 s. The eyes shut at 3.0 s and are open again
    // by 3.25 s; the next blink comes 3.2 s after the first, at 6.2 s, because the time shut is
    // added to the 3 s pause.
    wait(2.95);
    EXPECT_TRUE(open());
    wait(0.1);
    EXPECT_TRUE(closed());
    wait(0.2);
    EXPECT_TRUE(open());
    wait(3.0);
    EXPECT_TRUE(closed()) << "again 3.2 s later";
}

TEST_F(RoomFrame, SettingsPanelIsNeverSeenNorTouched) {
    // Set to true beforehand, so that reading false afterwards shows the opening room reset it.
    run("global isMultiLanguagePopupOpen true");
    openSpaOverHall(1);
    EXPECT_EQ(driver().state()["globals"]["isMultiLanguagePopupOpen"], false);
    EXPECT_EQ(driver().state()["globals"]["setting_spa"], "SettingPanel");
    // A button is out of reach if it is not shown, lies off the screen or has no area; any one of
    // these is enough. The count of 8 comes first, because an empty list would pass the loop
    // without checking a thing.
    const auto outOfReach = [&](const char* when) {
        const json buttons = nodes("class=MenuItemImage layer=SettingPanel");
        EXPECT_EQ(buttons.size(), 8u) << when;
        for (const json& b : buttons) {
            const json& box = b["bbox"];
            // The box overlaps the 768 x 1024 screen, and one that only touches an edge counts as
            // on it, which makes the check the stricter.
            const bool onScreen = box[0].get<float>() <= 768 && box[1].get<float>() <= 1024 &&
                                  box[0].get<float>() + box[2].get<float>() >= 0 &&
                                  box[1].get<float>() + box[3].get<float>() >= 0;
            const bool hasArea = box[2].get<float>() > 0 && box[3].get<float>() > 0;
            EXPECT_FALSE(b["shown"] == true && onScreen && hasArea) << when << ": " << b.dump();
        }
    };
    outOfReach("at the start");
    // The tags are compared in the order the buttons are found, so a changed order fails as well
    // as a changed tag.
    std::vector<int> tags;
    for (const json& b : nodes("class=MenuItemImage layer=SettingPanel")) tags.push_back(b["tag"]);
    EXPECT_EQ(tags, (std::vector<int>{1001, 1002, 1003, 1004, 1000, 5000, 5001, 5002}));
    // Picking up a tool and putting it back changes what the room shows, so the panel is checked
    // before, during and after.
    const Pt plucker = centre(node("texture=Spa_Pimple_Plucker.png"));
    press(plucker);
    move({200, 300});
    outOfReach("while a tool is held");
    lift({200, 300});
    outOfReach("after the tool is back");
}

TEST_F(RoomFrame, CompletionPopupFitsItsTextAndGrowsTheRoomsWay) {
    openSpotRoomOverHall();
    const json line = node("\"text=You have used all of the tools.\"");
    EXPECT_EQ(line["fontSize"], 20);  // this room does not fit it
    EXPECT_EQ(node("text=Congratulations!")["fontSize"], 35);

    // The looks fall on both sides of the delays: at 0.95 s neither the burst nor the popup has
    // begun, and at 1.55 s the popup has finished its half second of growth and is 660 wide. The
    // voice has no such delay and is counted right after the tap.
    const double start = now();
    tap(centre(node("texture=Pimple.png")));
    EXPECT_EQ(effectsPlayed("WOW MY PIMPLE IS GONE THANK YOU FOR THE HELP .mp3", start), 1);
    EXPECT_EQ(node("texture=skipBtn.png")["scale"][0], 0);
    wait(0.95);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 0) << "still waiting";
    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", start), 0);
    wait(0.6);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    EXPECT_EQ(effectsPlayed("PARTICLE.mp3", start), 1);
    tapDone();
    EXPECT_EQ(stack(), json::array({"Hall"}));
}

TEST_F(RoomFrame, SheLaughsWhenTheTreatmentIsDone) {
    openSpotRoomOverHall();
    EXPECT_EQ(node("texture=Spa_Smile.png")["visible"], false);
    tap(centre(node("texture=Pimple.png")));
    EXPECT_EQ(node("texture=Spa_Smile.png")["visible"], true) << "with the completion";
    EXPECT_EQ(node("texture=Spa_Smile.png")["shown"], true);
}

// Here the font size is an upper limit, not a fixed value. The allowed width is 300 plus half the
// font size, so 310 at size 20.
TEST_F(RoomFrame, SpaFitsItsSecondLineToThePopup) {
    openSpaAlone(1, 1, 1);
    const json line = node("\"text=You have used all of the tools.\"");
    EXPECT_LE(line["size"][0].get<float>(), 300.f + line["fontSize"].get<float>() / 2);
    EXPECT_LE(line["fontSize"].get<float>(), 20.f);
    EXPECT_EQ(line["font"], "Arial");
}

TEST_F(RoomFrame, ReportsItsScreenAndOpensWithOneOfItsLines) {
    const char* lines[] = {"IT;S TIME FOR SPA.mp3", "IT;S A SPA TIME .mp3",
                           "I NEED A SPA TREATMENT CAN YOU HELP ME .mp3"};
    // In the same order as `lines`: an index found for a file also picks its length, so the two
    // lists must be changed together.
    const float lengths[] = {1.95f, 1.69f, 3.54f};
    openSpaOverHall(1);
    const double opened = now();
    bool reported = false;
    // Reads the log from time 0, because the screen is reported while the room opens, before
    // `opened` is taken.
    const json log = run("log 0");
    for (const json& call : log["java"])
        reported |= call["method"] == "sendScreen" && call["arg"] == "Glimmora_SpaView";
    EXPECT_TRUE(reported) << log["java"].dump();

    // Long enough for the longest line to start at 1 s and be cut at its end.
    wait(5.0);
    const json sounds = logSince(opened)["sounds"];
    int played = -1;
    double startedAt = 0;
    unsigned id = 0;
    // Whichever of the three lines was chosen, its index, start time and sound id are kept for the
    // checks below.
    for (const json& e : sounds) {
        for (int i = 0; i < 3; ++i) {
            if (e["op"] == "effect" && e["file"] == lines[i]) {
                played = i;
                startedAt = e["t"].get<double>();
                id = e["id"].get<unsigned>();
            }
        }
    }
    ASSERT_GE(played, 0) << sounds.dump();
    EXPECT_NEAR(startedAt - opened, 1.0, 2.5 / 60);
    // Cut off at the line's length.
    bool cut = false;
    // The stop is matched by sound id, so the stopping of another effect does not count. The
    // second line, for one, must be stopped 1.69 s after it started, at about 2.69 s.
    for (const json& e : sounds)
        if (e["op"] == "stop-effect" && e["id"] == id)
            cut = std::abs(e["t"].get<double>() - startedAt - lengths[played]) < 2.5 / 60;
    EXPECT_TRUE(cut) << sounds.dump();
}

}  // namespace
}  // namespace glimmora::testing
