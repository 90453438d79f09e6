// Touch dispatch: menus claim touches that begin on their enabled, shown items and swallow
// them; the rest reach every touch-enabled layer on stage. Also the window-to-world mapping,
// the back key, the accelerometer, and handlers that change the tree while dispatching.
#include <gtest/gtest.h>

#include <fstream>

#include "engine_fixture.h"
#include "platform/core/menu.h"

namespace enginetest {
namespace {

using namespace eng;

class Input : public EngineFixture {
  protected:
    // The layer sits at z 0 and the menu's holder at z 5, so the menu is above the layer. The base
    // set-up must come first: it makes dir_ and the engine that the rest uses.
    void SetUp() override {
        EngineFixture::SetUp();
        // The button image is missing; the manifest gives its placeholder size.
        std::filesystem::create_directories(dir_ + "assets");
        // The temporary stream closes at the end of this statement, so the manifest is complete on
        // disk before the item asks for its image.
        std::ofstream(dir_ + "assets/manifest.json") << R"({"images": {"button.png": [100, 60]}})";
        scene = startScene();
        layer = CountingLayer::create();
        scene->addChild(layer);
        holder = Node::create();
        scene->addChild(holder, 5);
        menu = Menu::create();
        holder->addChild(menu);
        item = MenuItemImage::create("button.png", "button_on.png", [this](MenuItem*) { ++fired; });
        item->setPosition(200, 300);  // covers x 150..250, y 270..330
        menu->addItem(item);
    }

  public:  // the case tables' setup functions reach these
    ScenePtr scene;
    std::shared_ptr<CountingLayer> layer;
    NodePtr holder;
    MenuPtr menu;
    MenuItemImagePtr item;
    int fired = 0;
};

TEST_F(Input, MenusSwallowTouchesOnTheirItemsOnly) {
    struct Case {
        const char* name;
        std::function<void(Input&)> setup;
        Vec2 down, up;
        int fired, layerBegan, layerEnded;
    };
    // The item is 100 by 60 around (200, 300), so (250, 330) is its corner and still counts, while
    // x 251 is just outside. Moving the menu by 100 puts the item's centre at (300, 300); scaling
    // the holder by 2 puts it at (400, 600).
    const Case cases[] = {
        {"on the item", nullptr, {200, 300}, {200, 300}, 1, 0, 0},
        {"on the item's edge", nullptr, {250, 330}, {250, 330}, 1, 0, 0},
        {"beside the item", nullptr, {251, 300}, {251, 300}, 0, 1, 1},
        {"far off", nullptr, {600, 900}, {600, 900}, 0, 1, 1},
        {"ends off the item: swallowed, no call", nullptr, {200, 300}, {600, 900}, 0, 0, 0},
        {"item disabled",
         [](Input& t) { t.item->setEnabled(false); },
         {200, 300},
         {200, 300},
         0,
         1,
         1},
        {"item hidden",
         [](Input& t) { t.item->setVisible(false); },
         {200, 300},
         {200, 300},
         0,
         1,
         1},
        {"menu hidden",
         [](Input& t) { t.menu->setVisible(false); },
         {200, 300},
         {200, 300},
         0,
         1,
         1},
        {"an ancestor hidden",
         [](Input& t) { t.holder->setVisible(false); },
         {200, 300},
         {200, 300},
         0,
         1,
         1},
        {"menu disabled",
         [](Input& t) { t.menu->setEnabled(false); },
         {200, 300},
         {200, 300},
         0,
         1,
         1},
        {"menu moved",
         [](Input& t) { t.menu->setPosition(100, 0); },
         {300, 300},
         {300, 300},
         1,
         0,
         0},
        {"menu scaled", [](Input& t) { t.holder->setScale(2.f); }, {400, 600}, {400, 600}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so the counters and each property a setup may change are put
        // back first. A new case that changes something else needs its reset here too.
        fired = layer->began = layer->ended = 0;
        item->setEnabled(true);
        item->setVisible(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        menu->setPosition(0, 0);
        holder->setVisible(true);
        holder->setScale(1.f);
        if (c.setup) c.setup(*this);
        // Touches are only queued here; the frame that follows delivers them, so the press is
        // handled before the release is queued.
        touch(TouchPhase::Began, c.down);
        frames(1);
        touch(TouchPhase::Ended, c.up);
        frames(1);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(layer->began, c.layerBegan);
        EXPECT_EQ(layer->ended, c.layerEnded);
        // Holds for each case, also where the touch was released far from the item it began on.
        EXPECT_FALSE(item->isSelected());
    }
}

// Follows one touch off the item and back. The menu owns the touch from its beginning, so leaving
// the item changes only the selected look, and coming back before the release still leads to a
// call.
TEST_F(Input, HeldItemShowsSelectedUntilTheTouchLeavesOrEnds) {
    touch(TouchPhase::Began, {200, 300});
    frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->currentTexture()->name, "button_on.png");
    touch(TouchPhase::Moved, {600, 600});
    frames(1);
    EXPECT_FALSE(item->isSelected());
    // Away from the item the touch still belongs to the menu, so the layer does not hear the move.
    EXPECT_EQ(layer->moved, 0);
    // (210, 310) is within x 150..250 and y 270..330, so the item is selected again.
    touch(TouchPhase::Moved, {210, 310});
    frames(1);
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, {210, 310});
    frames(1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(item->currentTexture()->name, "button.png");
}

TEST_F(Input, ASecondFingerOnAHeldMenuNeitherStealsNorStrandsTheHeldItem) {
    int otherFired = 0;
    auto other = MenuItemImage::create("button.png", "", [&](MenuItem*) { ++otherFired; });
    // Covers x 450..550, clear of the first item, so each finger is on exactly one item.
    other->setPosition(500, 300);
    menu->addItem(other);
    touch(TouchPhase::Began, {200, 300}, 1);
    frames(1);
    touch(TouchPhase::Began, {500, 300}, 2);
    frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(other->isSelected());
    // The menu follows one touch: the second is not its own, so the layers hear it.
    EXPECT_EQ(layer->began, 1);
    // The held item answers to the finger that pressed it, although another finger is still down.
    touch(TouchPhase::Ended, {200, 300}, 1);
    frames(1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired, 1);
    // This finger lifts on the other item, but the menu never took it at its beginning. There is
    // no call, and the layer that heard it begin also hears it end.
    touch(TouchPhase::Ended, {500, 300}, 2);
    frames(1);
    EXPECT_FALSE(other->isSelected());
    EXPECT_EQ(otherFired, 0);
    EXPECT_EQ(layer->ended, 1);
    // Free again for the next touch.
    tap({500, 300});
    EXPECT_EQ(otherFired, 1);
    // Still 1: the menu claimed the new tap, so it did not get to the layer.
    EXPECT_EQ(layer->began, 1);
}

// Writes each set a layer hears as "phase id:x,id:x" (x of the touch in world space).
class SetRecordingLayer : public Layer {
  public:
    static std::shared_ptr<SetRecordingLayer> create() {
        auto l = std::make_shared<SetRecordingLayer>();
        l->setTouchEnabled(true);
        return l;
    }
    void ccTouchesBegan(const TouchSet& t) override { record("began", t); }
    void ccTouchesMoved(const TouchSet& t) override { record("moved", t); }
    void ccTouchesEnded(const TouchSet& t) override { record("ended", t); }
    void ccTouchesCancelled(const TouchSet& t) override { record("cancelled", t); }
    std::vector<std::string> heard;

  private:
    // Keeps the order of the set, which is what the cases check. Finger 5 at x 410 and finger 2 at
    // x 620 give "moved 5:410,2:620"; the x is cut to a whole number.
    void record(const char* phase, const TouchSet& set) {
        std::string line = phase;
        for (size_t i = 0; i < set.size(); ++i) {
            // The first touch follows a space, the later ones a comma.
            line += (i ? "," : " ") + std::to_string(set[i]->getID()) + ":" +
                    std::to_string(int(set[i]->getLocation().x));
        }
        heard.push_back(line);
    }
};

TEST_F(Input, AFramesTouchesOfOnePhaseComeInOneSetAndMovesCarryEveryFingerFirstFingerFirst) {
    struct Event {
        TouchPhase phase;
        int id;
        float x;
    };
    using Frame = std::vector<Event>;
    constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, E = TouchPhase::Ended,
                         C = TouchPhase::Cancelled;
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<std::string> heard;
    };
    // In the first case's third frame finger 2 moves to 610 and then 620, with finger 5 going to
    // 410 in between. One set comes out, with each finger's last place and finger 5 first because
    // it went down first. A finger that did not move is still listed, as 5:410 in the next frame.
    // When 5 lifts while 2 moves, the moved set comes before the ended one and leaves 5 out. Ended
    // sets keep the order of lifting instead.
    const Case cases[] = {
        {"two fingers moving",
         {{{B, 5, 400}},
          {{B, 2, 600}},
          {{M, 2, 610}, {M, 5, 410}, {M, 2, 620}},
          {{M, 2, 630}},
          {{E, 5, 415}, {M, 2, 640}},
          {{M, 2, 650}},
          {{E, 2, 660}}},
         {"began 5:400", "began 2:600", "moved 5:410,2:620", "moved 5:410,2:630", "moved 2:640",
          "ended 5:415", "moved 2:650", "ended 2:660"}},
        {"two fingers down together, up together",
         {{{B, 1, 400}, {B, 0, 500}}, {{M, 0, 510}}, {{E, 0, 520}, {E, 1, 420}}},
         {"began 1:400,0:500", "moved 1:400,0:510", "ended 0:520,1:420"}},
        {"a tap inside one frame",
         {{{B, 3, 400}, {M, 3, 405}, {E, 3, 410}}},
         {"began 3:400", "moved 3:405", "ended 3:410"}},
        {"the same finger down again in the frame it lifted",
         {{{B, 0, 400}, {E, 0, 400}, {B, 0, 500}}, {{C, 0, 500}}},
         {"began 0:400", "ended 0:400", "began 0:500", "cancelled 0:500"}},
        {"a finger not seen beginning joins the others at its first move",
         {{{B, 4, 400}}, {{M, 7, 700}}, {{M, 4, 410}}, {{E, 7, 710}, {E, 4, 420}}},
         {"began 4:400", "moved 4:400,7:700", "moved 4:410,7:700", "ended 7:710,4:420"}},
        {"a finger held by a menu is not in the layers' sets",
         {{{B, 0, 200}, {B, 1, 500}}, {{M, 0, 210}, {M, 1, 510}}, {{E, 1, 520}, {E, 0, 200}}},
         {"began 1:500", "moved 1:510", "ended 1:520"}},
    };
    // A moved set carries the fingers still down, so each case lifts or cancels all of its fingers
    // before the next one starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = SetRecordingLayer::create();
        scene->addChild(rec);
        for (const Frame& f : c.frames) {
            // At y 300 the item covers x 150..250. The cases therefore keep to x 400 and above,
            // except for the one finger that the menu is meant to claim at 200.
            for (const Event& e : f) touch(e.phase, {e.x, 300}, e.id);
            frames(1);
        }
        EXPECT_EQ(rec->heard, c.heard);
        // Taken off again so that the scene holds one recorder at a time.
        rec->removeFromParent();
    }
    EXPECT_EQ(fired, 1);  // the last case's menu touch ended on its item
}

TEST_F(Input, AnItemKeepsItsTagInAMenuUnlessTheMenuGivesOne) {
    auto tagged = MenuItemImage::create("button.png", "button.png");
    tagged->setTag(1001);
    menu->addItem(tagged);
    EXPECT_EQ(tagged->getTag(), 1001);
    auto retagged = MenuItemImage::create("button.png", "button.png");
    retagged->setTag(1001);
    // The arguments are the z order and then the tag; the 7 replaces the 1001 set before.
    menu->addItem(retagged, 0, 7);
    EXPECT_EQ(retagged->getTag(), 7);
    const MenuPtr built = Menu::create({tagged});
    EXPECT_EQ(tagged->getTag(), 1001) << "also through create";
}

TEST_F(Input, TopmostMenuClaimsFirst) {
    auto over = Menu::create();
    int overFired = 0;
    auto overItem = MenuItemImage::create("button.png", "", [&](MenuItem*) { ++overFired; });
    // Covers x 170..270 and the fixture's item x 150..250, so the taps at 210 land on both and
    // only the drawing order decides.
    overItem->setPosition(220, 300);
    over->addItem(overItem);
    scene->addChild(over, 10);  // above the holder (z 5)
    tap({210, 300});
    EXPECT_EQ(overFired, 1);
    EXPECT_EQ(fired, 0);
    over->setZOrder(1);  // now under the holder
    tap({210, 300});
    // Unchanged by the second tap: the claim follows the present z order and not the order in
    // which the menus were made, and the menu that claims keeps the touch from the one below.
    EXPECT_EQ(overFired, 1);
    EXPECT_EQ(fired, 1);
}

TEST_F(Input, ACallbackMayRemoveItsOwnMenu) {
    // The menu is taken out of the tree while it is still busy with the touch that led to this
    // call, so the dispatch has to keep it alive until the callback returns.
    item->setCallback([this](MenuItem* i) {
        ++fired;
        i->getParent()->removeFromParent();
    });
    // A weak pointer, and the fixture's own pointers dropped, leave the tree as the menu's owner.
    // That it has expired after the tap shows that the dispatcher let go of it too.
    std::weak_ptr<Node> weakMenu = menu;
    menu.reset();
    item.reset();
    tap({200, 300});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weakMenu.expired());
    tap({200, 300});
    EXPECT_EQ(fired, 1);
    // Only the second tap counts: the menu swallowed the first one, and by the second nothing
    // stands in front of the layer.
    EXPECT_EQ(layer->began, 1);
}

TEST_F(Input, DisabledLayerHearsNothingAndJoinsATouchUnderWayWhenReenabled) {
    // The touch at (500, 500) is off the item, so the disabled layer is the only reason that
    // nothing is heard.
    layer->setTouchEnabled(false);
    touch(TouchPhase::Began, {500, 500});
    frames(1);
    EXPECT_EQ(layer->began, 0);
    // From here the layer hears a move and an end without a beginning, so a touch handler must not
    // rely on having seen ccTouchesBegan first.
    layer->setTouchEnabled(true);
    touch(TouchPhase::Moved, {510, 500});
    touch(TouchPhase::Ended, {520, 500});
    frames(1);
    EXPECT_EQ(layer->began, 0);
    EXPECT_EQ(layer->moved, 1);
    EXPECT_EQ(layer->ended, 1);
    EXPECT_EQ(layer->last, Vec2(520, 500));
}

TEST_F(Input, LayersHearTouchesInRegistrationOrderAndMayRemoveEachOther) {
    // Same z order as the fixture's layer but added later, so the expected order comes from when
    // each was added.
    auto second = CountingLayer::create();
    scene->addChild(second);
    std::vector<std::string> order;
    layer->onBegan = [&] { order.push_back("first"); };
    second->onBegan = [&] { order.push_back("second"); };
    tap({500, 500});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    std::weak_ptr<Node> weakSecond = second;
    // Replaces the first handler. It removes the second layer in the middle of the dispatch that
    // would reach it next. The pointer from lock() lives until the end of the statement, so the
    // node cannot go away during the call.
    layer->onBegan = [&] { scene->removeChild(weakSecond.lock().get()); };
    // The capture above is weak and this drops the test's own pointer, so the scene is the layer's
    // last lasting owner when the tap comes.
    second.reset();
    tap({500, 500});
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_EQ(layer->began, 2);
}

TEST_F(Input, WindowPixelsMapToTheDesignSpaceByExactFit) {
    struct Case {
        Size window;
        Vec2 pixel, world;
    };
    // Each axis is stretched on its own to 768 by 1024, and y is turned over because pixels count
    // down from the top. In a 600 by 800 window, pixel (150, 200) gives x = 150 * 768 / 600 = 192
    // and y = 1024 - 200 * 1024 / 800 = 768.
    const Case cases[] = {
        {{768, 1024}, {0, 0}, {0, 1024}},     {{768, 1024}, {768, 1024}, {768, 0}},
        {{384, 512}, {192, 256}, {384, 512}}, {{1080, 1920}, {540, 1920}, {384, 0}},
        {{600, 800}, {150, 200}, {192, 768}},
    };
    for (const Case& c : cases) {
        director().setFrameSize(c.window);
        const Vec2 w = director().convertToGL(c.pixel);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        // Queued as raw window pixels; the fixture's touch() would convert from world space first
        // and so cancel out the mapping under test. None of the points falls on the menu item, so
        // the layer hears them.
        engine_->input().queueTouch(TouchPhase::Began, 3, c.pixel);
        engine_->input().queueTouch(TouchPhase::Ended, 3, c.pixel);
        frames(1);
        EXPECT_NEAR(layer->last.x, c.world.x, 1e-3f);
        EXPECT_NEAR(layer->last.y, c.world.y, 1e-3f);
    }
}

TEST_F(Input, BackKeyAndAccelerometerGoToTheLayersThatEnabledThem) {
    // Made with touches off. Each layer then enables just one of the two inputs, so an event sent
    // to the wrong one would be noticed.
    auto other = CountingLayer::create(false);
    scene->addChild(other);
    layer->setKeypadEnabled(true);
    other->setAccelerometerEnabled(true);
    engine_->input().queueBack();
    engine_->input().queueAcceleration({0.1, -0.2, 0.9, 12.5});
    frames(1);
    EXPECT_EQ(layer->backs, 1);
    EXPECT_EQ(other->backs, 0);
    EXPECT_TRUE(layer->accel.empty());
    ASSERT_EQ(other->accel.size(), 1u);
    EXPECT_DOUBLE_EQ(other->accel[0].y, -0.2);

    // Pushed under another scene, they hear nothing.
    director().pushScene(Scene::create());
    // The pushed scene gets its frame on stage before the next events are queued; otherwise they
    // could still go to the old one.
    frames(1);
    engine_->input().queueBack();
    engine_->input().queueAcceleration({});
    frames(1);
    EXPECT_EQ(layer->backs, 1);
    EXPECT_EQ(other->accel.size(), 1u);
    director().popScene();
    frames(1);
    engine_->input().queueBack();
    frames(1);
    // The first press and this one. The press queued while the scene was covered was dropped and
    // not saved up, or the count would be 3.
    EXPECT_EQ(layer->backs, 2);
}

}  // namespace
}  // namespace enginetest
