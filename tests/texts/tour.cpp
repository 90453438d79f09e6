/*
 * Brings the game to each screen with texts by sending text commands to the driver, and by calling
 * a layer's own methods where a popup would otherwise need a whole level played. Longer routes are
 * built from shorter ones: the parent corner goes through the parent gate, which goes through the
 * main screen's panel. Factories such as hallAt, room and roomDone return openers that do nothing
 * until a stop is opened. Globals and stored values are set before the scene that is to show them
 * is started. playAndLook takes the other way, letting the autoplay run whole levels while a
 * callback inspects the stage.
 */
#include "texts/tour.h"

#include <gtest/gtest.h>

#include "driver/driver_test_support.h"
#include "hall/hall.h"
#include "main/autoplay/autoplay.h"
#include "platform/core/menu.h"
#include "platform/core/sprite.h"
#include "rooms/mixer/mixer_view.h"
#include "rooms/pimple/pimple_view.h"
#include "rooms/spa/spa_view.h"

namespace glimmora::testing {

namespace {

// The world box of the first shown picture of that image (sprite or button); empty when none.
eng::Rect pictureBox(Driver& d, const std::string& texture) {
    eng::Rect found;
    bool seen = false;
    std::function<void(const eng::Node&)> visit = [&](const eng::Node& n) {
        const eng::Sprite* s = eng::nodeCast<eng::Sprite>(&n);
        const eng::MenuItemImage* m = eng::nodeCast<eng::MenuItemImage>(&n);
        const bool match = (s && s->textureName() == texture) ||
                           (m && m->currentTexture() && m->currentTexture()->name == texture);
        // The first match in tree order is kept; the walk goes on to the end, but seen stops later
        // matches from replacing it.
        if (!seen && match && n.isShown()) {
            seen = true;
            found = n.getParent()->nodeToWorldTransform().applyToRect(n.getBoundingBox());
        }
        for (const eng::NodePtr& c : n.getChildren()) visit(*c);
    };
    visit(*d.engine().director().getRunningScene());
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void. After the failure is noted the caller still gets the empty box.
    EXPECT_TRUE(seen) << "no " << texture << " on stage";
    return found;
}

// The box's centre as the "x y" that the tap, down and up commands take: a box at 100,200 of 50x20
// gives 125 and 210.
std::string at(const eng::Rect& box) {
    return std::to_string(box.midX()) + " " + std::to_string(box.midY());
}

void tapPicture(Driver& d, const std::string& texture) {
    ok(d, "tap " + at(pictureBox(d, texture)));
}

void mainScreen(Driver& d) {
    ok(d, "scene Main_screen");
    ok(d, "wait 2.5");  // the title has dropped in
}

// The gear's buttons fanned out.
void mainScreenPanel(Driver& d) {
    mainScreen(d);
    tapPicture(d, "Setting_setting.png");
    ok(d, "wait 1.1");
}

void parentGate(Driver& d) {
    mainScreenPanel(d);
    const nlohmann::json items = ok(d, "nodes class=MenuItemImage tag=1004")["nodes"];
    // The tag must name exactly one button, or the tap below could land on the wrong one.
    ASSERT_EQ(items.size(), 1u);
    // The box comes as x, y, width and height, so half the size is added to reach the centre: 100,
    // 200, 40, 20 is tapped at 120, 210.
    const nlohmann::json& b = items[0]["bbox"];
    ok(d, "tap " + std::to_string(b[0].get<float>() + b[2].get<float>() / 2) + " " +
              std::to_string(b[1].get<float>() + b[3].get<float>() / 2));
    ok(d, "wait 0.5");
}

// A finger held still on the padlock for three seconds opens the corner.
void parentCorner(Driver& d) {
    parentGate(d);
    // Worked out once, so that the finger goes down and up at the same point.
    const std::string lock = at(pictureBox(d, "Parent_lock.png"));
    ok(d, "down " + lock);
    // At sixty frames a second this is 3.03 seconds, just past the three that the hold needs.
    ok(d, "frames 182");
    ok(d, "up " + lock);
    ok(d, "wait 0.5");
}

void levelMap(Driver& d) {
    ok(d, "store-set EnableLevel int 20");
    // The levels below the enabled one get stars in a cycle of 1, 2, 3, 0, so the map shows every
    // count: level 3 has three, level 4 none.
    for (int level = 1; level <= 19; ++level)
        ok(d, "store-set StarCount" + std::to_string(level) + " int " + std::to_string(level % 4));
    ok(d, "store-set CoinCollect int 12345");
    ok(d, "scene LevelScreen");
    ok(d, "wait 0.5");
}

std::function<void(Driver&)> hallAt(int level, double seconds) {
    // Captured by value, as the opener runs long after hallAt has returned.
    return [level, seconds](Driver& d) {
        ok(d, "global SelectedLevel " + std::to_string(level));
        ok(d, "scene Hall");
        ok(d, "wait " + std::to_string(seconds));
    };
}

// Through the hall's pause button, so that the popup shows the hall beneath.
void pausePopup(Driver& d) {
    // Builds the opener and runs it at once: level 12, ten seconds in.
    hallAt(12, 10)(d);
    ok(d, "tap 56 942");
    ok(d, "wait 0.5");
    // The tap above goes to a fixed point, not to a picture that was looked up, so this is what
    // tells that it hit the pause button.
    ASSERT_EQ(d.state()["running"], "Pause_Popup");
}

std::function<void(Driver&)> room(const char* scene, int spaLevel, double seconds) {
    return [=](Driver& d) {
        // A spaLevel of 0 leaves the global alone, for the rooms that have no use for it.
        if (spaLevel) ok(d, "global WhichSpaLevel " + std::to_string(spaLevel));
        ok(d, std::string("scene ") + scene);
        ok(d, "wait " + std::to_string(seconds));
    };
}

template <class Room>
std::function<void(Driver&)> roomDone(const char* scene, void (Room::*done)(), double grow) {
    // Copies the scene pointer, not its characters, so the name has to be a string that lives on,
    // such as a literal.
    return [=](Driver& d) {
        ok(d, std::string("scene ") + scene);
        Room* r = runningLayer<Room>(d);
        ASSERT_NE(r, nullptr);
        (r->*done)();
        ok(d, "wait " + std::to_string(grow));
    };
}

// What the lens's close-up does with the portrait: scales its layer to nothing.
void hidePortrait(Driver& d) {
    eng::Node* holder = nullptr;
    std::function<void(eng::Node&)> visit = [&](eng::Node& n) {
        const eng::Sprite* s = eng::nodeCast<eng::Sprite>(&n);
        // Takes the picture's parent, so whatever else hangs on that layer shrinks with it. Unlike
        // pictureBox, it does not ask whether the picture is shown.
        if (!holder && s && s->textureName() == "Spa_Character1.png") holder = n.getParent();
        for (const eng::NodePtr& c : n.getChildren()) visit(*c);
    };
    visit(*d.engine().director().getRunningScene());
    ASSERT_NE(holder, nullptr);
    holder->setScale(0.f);
}

}  // namespace

// Starts the hall afresh, so a level other than the current one must be set in SelectedLevel
// before the call.
void resultPopup(Driver& d, bool won) {
    ok(d, "scene Hall");
    Hall* hall = runningLayer<Hall>(d);
    ASSERT_NE(hall, nullptr);
    hall->Level_complete_popup(won);
    ok(d, "wait 0.9");  // grown
}

void hallReward(Driver& d) {
    ok(d, "scene Hall");
    ok(d, "wait 8");  // she has walked in and sat down
    eng::Node* figure = nullptr;
    std::function<void(eng::Node&)> visit = [&](eng::Node& n) {
        // The customer is known by what she carries: the first shown node with a child tagged 23.
        // That child itself may still be hidden, which is why only the figure is tested with
        // isShown.
        if (!figure && n.isShown() && n.getChildByTag(23)) figure = &n;
        for (const eng::NodePtr& c : n.getChildren()) visit(*c);
    };
    visit(*d.engine().director().getRunningScene());
    ASSERT_NE(figure, nullptr) << "no customer in the hall";
    // Her bubble with its star, the word and the coins (tags 21 to 24 on her figure).
    for (int tag = 21; tag <= 24; ++tag) figure->getChildByTag(tag)->setVisible(true);
    ok(d, "frames 1");
}

const std::vector<Stop>& tourStops() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Stop> stops = {
        {"main_screen", mainScreen},
        {"main_screen_panel", mainScreenPanel},
        {"language_popup",
         [](Driver& d) {
             mainScreen(d);
             tapPicture(d, "Main_screen_mulity.png");
             ok(d, "wait 0.5");
         }},
        {"parent_gate", parentGate},
        {"parent_corner", parentCorner},
        {"level_map", levelMap},
        {"hall_level1", hallAt(1, 8)},
        {"hall_level12", hallAt(12, 20)},
        {"hall_level20", hallAt(20, 30)},
        {"hall_reward", hallReward},
        {"pause_popup", pausePopup},
        {"result_won", [](Driver& d) { resultPopup(d, true); }},
        {"result_lost", [](Driver& d) { resultPopup(d, false); }},
        {"result_level_20",
         [](Driver& d) {
             ok(d, "global SelectedLevel 20");
             resultPopup(d, true);
         }},
        {"spa_facial", room("SpaView", 1, 1)},
        {"spa_steam", room("SpaView", 2, 1)},
        {"pimple_room", room("PimpleView", 0, 1)},
        {"mixer_room", room("MixerView", 0, 1)},
        {"spa_done", roomDone<SpaView>("SpaView", &SpaView::ViewCompleteParticle, kBurstOver)},
        {"pimple_done",
         [](Driver& d) {
             // The room ends in the lens's close-up, which has put the portrait away.
             ok(d, "scene PimpleView");
             // Has to come before Phase_done, so that the popup opens over the room as the
             // close-up leaves it.
             hidePortrait(d);
             runningLayer<PimpleView>(d)->Phase_done();
             ok(d, "wait " + std::to_string(kBurstOver + 1));
         }},
        {"mixer_done", roomDone<MixerView>("MixerView", &MixerView::Phase_done, kBurstOver + 1)},
    };
    return stops;
}

bool playAndLook(Driver& d, int first, int last, const std::function<void(eng::Node&)>& look,
                 int everyFrames) {
    eng::Engine& engine = d.engine();
    autoplay::AutoplayOptions o;
    o.first = first;
    o.last = last;
    o.tries = 1;
    // Lives outside the step below, so the count runs on across all the levels played.
    int frame = 0;
    const autoplay::AutoplayResult result = autoplay::autoplay(
        engine,
        [&] {
            // The frame runs first and the scene is fetched after it, because the frame may have
            // put another scene on stage.
            engine.director().mainLoop();
            eng::Node* scene = engine.director().getRunningScene();
            // With everyFrames at 8 the looks fall on frames 8, 16, 24 and so on. The frame is
            // counted even during a fade, so a look that falls in one is dropped, not put off.
            // everyFrames must not be 0, as it is a divisor.
            if (++frame % everyFrames == 0 && scene && !engine.director().isInTransition())
                look(*scene);
            return true;
        },
        o);
    EXPECT_TRUE(result.ok) << result.error;
    return result.ok;
}

}  // namespace glimmora::testing
