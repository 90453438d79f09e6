// The conventions every scene layer shares: the touch point, the delayed touch switch, the
// delayed back key and the create()/scene() skeleton.
#include "app/scene_layer.h"

#include "game/game_harness.h"

namespace glimmora::test {
namespace {

// A scene layer that follows the usual skeleton and counts what reaches it.
class ProbeLayer : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<ProbeLayer>(); }
    static std::shared_ptr<ProbeLayer> create() { return createLayer<ProbeLayer>(); }
    const char* className() const override { return "ProbeLayer"; }
    bool init() override {
        // The base class goes first, and its failure is passed on so that no half-built layer is
        // used.
        if (!SceneLayer::init()) return false;
        TouchOn();
        scheduleKeyBack();
        return true;
    }
    void keyBackClicked() override { ++backPresses; }
    void onTouchBegan() override { ++touchesBegan; }
    int backPresses = 0;
    int touchesBegan = 0;
};

// Refuses to initialise and counts its destructions. The counter is static because it has to be
// read after the object is gone.
class FailingLayer : public SceneLayer {
  public:
    static std::shared_ptr<FailingLayer> create() { return createLayer<FailingLayer>(); }
    ~FailingLayer() override { ++destroyed; }
    bool init() override { return false; }
    static inline int destroyed = 0;
};

class SceneConventions : public GameHarness {
  protected:
    // Puts a new probe on stage and returns it, or null if something else is running. The frame is
    // needed because the director swaps scenes in its loop. The scene owns the probe, so the
    // pointer is good only while that scene lives.
    ProbeLayer* openProbe() {
        director().replaceScene(ProbeLayer::scene());
        runFrames(1);
        return dynamic_cast<ProbeLayer*>(runningLayer());
    }
    // Tests the condition before each frame, so it returns 0 if it already holds. If it never
    // holds the result is the limit, which is far from the counts expected here and fails the
    // caller's check.
    int framesUntil(const std::function<bool()>& done, int limit = 300) {
        int frames = 0;
        while (!done() && frames < limit) {
            runFrames(1);
            ++frames;
        }
        return frames;
    }
};

struct CornerCase {
    eng::Vec2 window;
    eng::Vec2 point;
};

TEST_F(SceneConventions, TouchPointIsInDesignUnitsWhateverTheWindow) {
    launch(720, 1280);
    ProbeLayer* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    // Each axis scales on its own and y flips: window (72, 1152) gives x = 72 * 768 / 720 = 76.8
    // and y = (1280 - 1152) * 1024 / 1280 = 102.4.
    const CornerCase cases[] = {
        {{0, 0}, {0, 1024}},
        {{720, 1280}, {768, 0}},
        {{360, 640}, {384, 512}},
        {{72, 1152}, {76.8f, 102.4f}},
    };
    for (const CornerCase& c : cases) {
        touch(eng::TouchPhase::Began, c.window);
        runFrames(1);
        EXPECT_NEAR(probe->touchPoint().x, c.point.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(probe->touchPoint().y, c.point.y, 1e-3) << c.window.x << "," << c.window.y;
        // Lifts the finger so that the next case begins a new touch. The final count of 4 is one
        // per case and has to change with the table.
        touch(eng::TouchPhase::Ended, c.window);
        runFrames(1);
    }
    EXPECT_EQ(probe->touchesBegan, 4);
}

TEST_F(SceneConventions, TouchPointUndoesTheLayersOwnTransform) {
    launch(768, 1024);
    ProbeLayer* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    // The touch point is in the layer's own space: world (300, 300) less the position (100, 50) is
    // (200, 250).
    probe->setPosition(100, 50);
    touch(eng::TouchPhase::Began, {300, 724});  // world (300, 300)
    runFrames(1);
    EXPECT_EQ(probe->touchPoint(), eng::Vec2(200, 250));
}

struct DelayCase {
    float first;   // seconds
    int gap;       // frames between the calls
    float second;  // seconds
    int expected;  // frames from the second call until touch is on
};

class TouchDelay : public SceneConventions, public ::testing::WithParamInterface<DelayCase> {};

// A new call replaces the running delay, whether it ends sooner or later than the old one. With
// 0.5 s, 18 frames and 0.5 s again, touch comes on 30 frames after the second call; the first
// delay would have ended after 12.
TEST_P(TouchDelay, CountsFromTheLatestCall) {
    const DelayCase c = GetParam();
    launch();
    ProbeLayer* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    probe->TouchActiveDelay(c.first);
    EXPECT_FALSE(probe->isTouchEnabled());
    runFrames(c.gap);
    // The gap must be shorter than the first delay, or the second call would have nothing to
    // replace.
    ASSERT_FALSE(probe->isTouchEnabled());
    probe->TouchActiveDelay(c.second);
    EXPECT_NEAR(framesUntil([&] { return probe->isTouchEnabled(); }), c.expected, 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, TouchDelay,
                         ::testing::Values(DelayCase{0.5f, 18, 0.5f, 30},
                                           DelayCase{1.0f, 30, 0.25f, 15},
                                           DelayCase{0.2f, 6, 1.0f, 60}),
                         [](const auto& info) {
                             // Named by the gap alone, so each case needs a different one.
                             return "second_after_" + std::to_string(info.param.gap) + "_frames";
                         });

TEST_F(SceneConventions, TouchMethodWaitsWholeSecondsAndTouchesAreDeadMeanwhile) {
    launch();
    ProbeLayer* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    probe->Touch_Method(2);
    tapWindow({384, 512});
    EXPECT_EQ(probe->touchesBegan, 0);
    // Two seconds are 120 frames at 60 a second, and the tap above used two of them.
    EXPECT_NEAR(framesUntil([&] { return probe->isTouchEnabled(); }), 118, 1);
    tapWindow({384, 512});
    EXPECT_EQ(probe->touchesBegan, 1);
}

TEST_F(SceneConventions, BackKeyComesAliveOneAndAHalfSecondsAfterTheSceneStarts) {
    launch();
    ProbeLayer* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    // Pressed while the key is still dead. Such presses are dropped, not kept for later: the count
    // is 1 after the last press, not 3.
    pressBack();
    runFrames(80);
    pressBack();
    EXPECT_EQ(probe->backPresses, 0);
    // Frames since the scene went on stage: its first frame, two presses and 80 more.
    const int total = 1 + 82 + framesUntil([&] { return probe->isKeypadEnabled(); });
    // One and a half seconds at 60 frames a second.
    EXPECT_NEAR(total, 90, 1);
    pressBack();
    EXPECT_EQ(probe->backPresses, 1);
}

TEST_F(SceneConventions, FailedInitialisationGivesNoLayer) {
    launch();
    FailingLayer::destroyed = 0;
    // The failed layer is destroyed before create returns, so the count is already 1 on the next
    // line.
    EXPECT_EQ(FailingLayer::create(), nullptr);
    EXPECT_EQ(FailingLayer::destroyed, 1);
    // A failed layer still yields a scene, just an empty one, so callers cannot detect the failure
    // by testing the scene for null.
    const eng::ScenePtr scene = sceneWith<FailingLayer>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SceneConventions, SceneHoldsTheLayerAsItsOnlyChild) {
    launch();
    // The scene is not put on stage: the layer must be in place as soon as the scene is made.
    const eng::ScenePtr scene = ProbeLayer::scene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getZOrder(), 0);
    EXPECT_STREQ(scene->layerClassName(), "ProbeLayer");
}

}  // namespace
}  // namespace glimmora::test
