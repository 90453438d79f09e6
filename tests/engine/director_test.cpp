// Scene flow: a pushed-under scene stands still and continues after the pop, fade
// transitions run the incoming scene from their start and the outgoing one until their end
// and block input, scene changes wait for the next frame, and a stopped frame loop freezes
// game time.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "platform/director/transition.h"

namespace enginetest {
namespace {

using namespace eng;

using SceneFlow = EngineFixture;

// Layers and scenes span the design space the director is given, whatever it is.
TEST_F(SceneFlow, LayersAndScenesSpanTheDirectorsDesignSize) {
    EXPECT_EQ(Scene::create()->getContentSize(), Director::kDefaultDesignSize);
    const Size design{1000, 500};
    director().setDesignResolutionSize(design);
    EXPECT_EQ(Scene::create()->getContentSize(), design);
    EXPECT_EQ(Layer::create()->getContentSize(), design);
    EXPECT_EQ(Director::currentDesignSize(), design);
    // The window's corners are the design space's.
    EXPECT_EQ(director().convertToGL({0, director().getFrameSize().height}), Vec2(0, 0));
    EXPECT_EQ(director().convertToGL({director().getFrameSize().width, 0}), Vec2(1000, 500));
}

TEST_F(SceneFlow, SuspendedSceneStandsStillAndContinuesAfterThePop) {
    ScenePtr hall = startScene();
    auto layer = CountingLayer::create();
    hall->addChild(layer);
    NodePtr n = addNode(hall);
    n->runAction(MoveBy::create(2.f, {120, 0}));
    int frame = 0, firedAt = -1;
    n->scheduleOnce(
        "t", [&](float) { firedAt = frame; }, 1.f);
    auto step = [&](int k) {
        for (int i = 0; i < k; ++i, ++frame) frames(1);
    };
    step(30);  // the move's first step was frame 0: 29 steps of time so far
    EXPECT_FLOAT_EQ(n->getPositionX(), 29.f);

    ScenePtr popup = Scene::create();
    director().pushScene(popup);
    step(120);
    EXPECT_EQ(director().getRunningScene(), popup.get());
    EXPECT_FALSE(hall->isRunning());
    EXPECT_FLOAT_EQ(n->getPositionX(), 29.f);
    EXPECT_EQ(firedAt, -1);
    tap({300, 300});
    frame += 2;
    EXPECT_EQ(layer->began, 0);

    director().popScene();
    const int popFrame = frame;
    step(30);
    EXPECT_EQ(director().getRunningScene(), hall.get());
    EXPECT_FLOAT_EQ(n->getPositionX(), 59.f);
    EXPECT_EQ(firedAt, -1);
    step(1);
    // 29 ticks before the push (none in the frame it was made), 31 from the pop frame on.
    EXPECT_EQ(firedAt, popFrame + 30);
    step(60);
    EXPECT_FLOAT_EQ(n->getPositionX(), 120.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    tap({300, 300});
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->enters, 2);  // entered again after the pop, where it left off
}

TEST_F(SceneFlow, FadeRunsBothScenesUntilItEndsAndGivesNeitherInput) {
    ScenePtr a = startScene();
    auto aLayer = CountingLayer::create();
    aLayer->setKeypadEnabled(true);
    aLayer->setAccelerometerEnabled(true);
    a->addChild(aLayer);
    int aTicks = 0;
    aLayer->schedule("tick", [&](float) { ++aTicks; });
    NodePtr aMover = addNode(a);
    aMover->runAction(MoveBy::create(2.f, {120, 0}));
    // Due after the fade's end: the scene is gone by then.
    bool lateTimer = false, lateCall = false;
    aLayer->scheduleOnce(
        "late", [&](float) { lateTimer = true; }, 1.2f);
    aMover->runAction(
        Sequence::create(DelayTime::create(1.2f), CallFunc::create([&] { lateCall = true; })));
    frames(5);
    // A finger already down on the leaving scene when the fade starts.
    touch(TouchPhase::Began, {300, 300});
    frames(1);
    ASSERT_EQ(aLayer->began, 1);
    const int aTicksBefore = aTicks;
    const float aXBefore = aMover->getPositionX();

    ScenePtr b = Scene::create();
    auto bLayer = CountingLayer::create();
    bLayer->setKeypadEnabled(true);
    b->addChild(bLayer);
    NodePtr mover = Node::create();
    b->addChild(mover);
    mover->runAction(MoveBy::create(1.f, {60, 0}));
    std::weak_ptr<Scene> aWeak = a;
    a.reset();

    director().replaceScene(TransitionFade::create(1.f, b));
    frames(1);  // the fade's first frame
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(director().getCurrentScene(), b.get());
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(aLayer->isRunning());
    EXPECT_EQ(bLayer->enters, 1);
    EXPECT_EQ(aTicks, aTicksBefore + 1);

    // Nothing reaches either scene while the fade runs: not the held finger's end, not a new
    // tap, not the back key, not a tilt.
    touch(TouchPhase::Ended, {300, 300});
    frames(1);
    tap({300, 300});
    engine_->input().queueBack();
    engine_->input().queueAcceleration({0.1, 0.2, 0.3, 0});
    frames(1);
    EXPECT_EQ(aLayer->began, 1);
    EXPECT_EQ(aLayer->ended + aLayer->backs, 0);
    EXPECT_TRUE(aLayer->accel.empty());
    EXPECT_EQ(bLayer->began + bLayer->ended + bLayer->backs, 0);

    frames(55);  // 59 frames after the first
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FLOAT_EQ(mover->getPositionX(), 59.f);
    // The leaving scene played on the whole time.
    EXPECT_EQ(aTicks, aTicksBefore + 60);
    EXPECT_FLOAT_EQ(aMover->getPositionX(), aXBefore + 60.f);
    EXPECT_FALSE(aWeak.expired());
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60.f);
    EXPECT_TRUE(aWeak.expired());
    EXPECT_FALSE(aLayer->isRunning());
    // Its last frame was the fade's last; then it stopped for good.
    const int aTicksAtEnd = aTicks;
    EXPECT_EQ(aTicksAtEnd, aTicksBefore + 61);
    frames(30);
    EXPECT_EQ(aTicks, aTicksAtEnd);
    EXPECT_FALSE(lateTimer);
    EXPECT_FALSE(lateCall);
    EXPECT_EQ(bLayer->enters, 1);  // no second entry when the fade hands over

    tap({300, 300});
    EXPECT_EQ(bLayer->began, 1);
    EXPECT_EQ(bLayer->ended, 1);
    EXPECT_EQ(aLayer->began, 1);
}

TEST_F(SceneFlow, WhatStoodStillBeforeTheFadeStandsStillThroughIt) {
    struct Case {
        const char* name;
        bool pushedUnder;  // else paused by the game on stage
    };
    for (const Case& c : {Case{"a scene pushed under the leaving one", true},
                          Case{"a node the leaving scene paused", false}}) {
        SCOPED_TRACE(c.name);
        ScenePtr a = startScene();
        NodePtr still = addNode(a);
        int stillTicks = 0;
        still->schedule("tick", [&](float) { ++stillTicks; });
        NodePtr stillMover = addNode(a);
        stillMover->runAction(MoveBy::create(2.f, {120, 0}));
        ScenePtr leaving = a;
        if (c.pushedUnder) {
            leaving = Scene::create();
            director().pushScene(leaving);
        } else {
            still->pauseSchedulerAndActions();
            stillMover->pauseSchedulerAndActions();
        }
        frames(3);
        int leavingTicks = 0;
        addNode(leaving)->schedule("tick", [&](float) { ++leavingTicks; });
        const int ticksBefore = stillTicks;
        const float xBefore = stillMover->getPositionX();

        director().replaceScene(TransitionFade::create(0.5f, Scene::create()));
        frames(20);
        ASSERT_TRUE(director().isInTransition());
        EXPECT_EQ(stillTicks, ticksBefore);
        EXPECT_FLOAT_EQ(stillMover->getPositionX(), xBefore);
        EXPECT_NEAR(leavingTicks, 20, 1);
        frames(20);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(stillTicks, ticksBefore);
        EXPECT_FLOAT_EQ(stillMover->getPositionX(), xBefore);
        // Back to a single fresh scene for the next case.
        director().replaceAllScenes(Scene::create());
        frames(1);
    }
}

TEST_F(SceneFlow, FadingIntoTheSceneAlreadyShownKeepsItAlive) {
    struct Case {
        const char* name;
        int fades;  // requested in one frame, each into the running scene
    };
    for (const Case& c : {Case{"one fade", 1}, Case{"two fades at once", 2}}) {
        SCOPED_TRACE(c.name);
        ScenePtr a = startScene();
        auto layer = CountingLayer::create();
        a->addChild(layer);
        int ticks = 0;
        layer->schedule("tick", [&](float) { ++ticks; });
        NodePtr mover = addNode(a);
        mover->runAction(MoveBy::create(2.f, {120, 0}));
        frames(2);
        for (int i = 0; i < c.fades; ++i) director().replaceScene(TransitionFade::create(0.5f, a));
        frames(31);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(director().getRunningScene(), a.get());
        // Its timers and actions go on as a scene shown again should.
        const int ticksAfter = ticks;
        const float xAfter = mover->getPositionX();
        frames(10);
        EXPECT_EQ(ticks, ticksAfter + 10);
        EXPECT_NEAR(mover->getPositionX(), xAfter + 10.f, 1e-3f);
        tap({300, 300});
        EXPECT_EQ(layer->began, 1);
    }
}

TEST_F(SceneFlow, SceneChangesTakeEffectAtTheStartOfTheNextFrame) {
    ScenePtr a = startScene();
    auto layer = CountingLayer::create();
    a->addChild(layer);
    ScenePtr b = Scene::create(), c = Scene::create();
    int aTicksAfterRequest = 0;
    bool requested = false;
    layer->onBegan = [&] {
        director().replaceScene(b);
        director().pushScene(c);
        requested = true;
    };
    layer->schedule("tick", [&](float) {
        if (requested) ++aTicksAfterRequest;
    });
    frames(1);
    touch(TouchPhase::Began, {100, 100});
    frames(1);
    EXPECT_TRUE(requested);
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_EQ(aTicksAfterRequest, 1);  // the rest of the frame still belongs to a
    EXPECT_TRUE(director().hasPendingSceneChange());
    frames(1);
    // Applied in the order asked: b replaced a, then c went on top of b.
    ASSERT_EQ(director().getSceneStack().size(), 2u);
    EXPECT_EQ(director().getSceneStack()[0], b);
    EXPECT_EQ(director().getRunningScene(), c.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(aTicksAfterRequest, 1);
}

TEST_F(SceneFlow, UpcomingSceneIsTheOneShownOnceQueuedChangesAndTheFadeAreOver) {
    ScenePtr a = startScene();
    ScenePtr b = Scene::create(), c = Scene::create();
    struct Case {
        const char* name;
        std::function<void()> ask;
        Scene* upcoming;
    };
    const Case cases[] = {
        {"nothing asked", [] {}, a.get()},
        {"replace", [&] { director().replaceScene(b); }, b.get()},
        {"replace through a fade", [&] { director().replaceScene(TransitionFade::create(1.f, b)); },
         b.get()},
        {"push", [&] { director().pushScene(b); }, b.get()},
        {"push then pop",
         [&] {
             director().pushScene(b);
             director().popScene();
         },
         a.get()},
        {"push, replace the pushed one, push again",
         [&] {
             director().pushScene(b);
             director().replaceScene(c);
             director().pushScene(b);
         },
         b.get()},
        {"pop of the only scene (refused)", [&] { director().popScene(); }, a.get()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.ask();
        EXPECT_EQ(director().getUpcomingScene(), k.upcoming);
        frames(1);
        EXPECT_EQ(director().getUpcomingScene(), k.upcoming);
        frames(60);  // any fade is over
        EXPECT_EQ(director().getRunningScene(), k.upcoming);
        // Back to a alone for the next case.
        while (director().getSceneStack().size() > 1) {
            director().popScene();
            frames(1);
        }
        director().replaceScene(a);
        frames(1);
        ASSERT_EQ(director().getRunningScene(), a.get());
    }
}

TEST_F(SceneFlow, ReplacingAllScenesReleasesEverySuspendedScene) {
    struct Case {
        const char* name;
        float fade;  // seconds; 0: no transition
    };
    for (const Case& c : {Case{"at once", 0.f}, Case{"through a fade", 1.f}}) {
        SCOPED_TRACE(c.name);
        // A hall with a room pushed over it and a popup over the room, each with a timer and
        // an action that count while they run.
        std::vector<std::weak_ptr<Scene>> released;
        std::vector<int> ticks(3, 0), steps(3, 0);
        ScenePtr top;
        for (int i = 0; i < 3; ++i) {
            ScenePtr s = Scene::create();
            NodePtr n = addNode(s);
            n->schedule("tick", [&ticks, i](float) { ++ticks[size_t(i)]; });
            n->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(1.f / 60.f),
                                 CallFunc::create([&steps, i] { ++steps[size_t(i)]; }))));
            if (i == 0)
                director().replaceScene(s);
            else
                director().pushScene(s);
            frames(5);
            released.push_back(s);
            top = s;
        }
        top.reset();
        ASSERT_EQ(director().getSceneStack().size(), 3u);

        ScenePtr next = Scene::create();
        auto layer = CountingLayer::create();
        next->addChild(layer);
        int nextTicks = 0;
        layer->schedule("tick", [&](float) { ++nextTicks; });
        if (c.fade > 0)
            director().replaceAllScenes(TransitionFade::create(c.fade, next));
        else
            director().replaceAllScenes(next);
        EXPECT_EQ(director().getUpcomingScene(), next.get());
        frames(1);
        // The suspended ones go at once; the running one plays on until the fade's end.
        EXPECT_TRUE(released[0].expired());
        EXPECT_TRUE(released[1].expired());
        EXPECT_EQ(released[2].expired(), c.fade == 0);
        ASSERT_EQ(director().getSceneStack().size(), 1u);
        EXPECT_EQ(director().isInTransition(), c.fade > 0);
        EXPECT_EQ(director().getCurrentScene(), next.get());
        const std::vector<int> ticksThen = ticks, stepsThen = steps;

        const int fadeFrames = int(c.fade * 60.f);
        frames(fadeFrames + 5);
        EXPECT_FALSE(director().isInTransition());
        ASSERT_EQ(director().getSceneStack().size(), 1u);
        EXPECT_EQ(director().getSceneStack()[0], next);
        EXPECT_EQ(director().getRunningScene(), next.get());
        for (const std::weak_ptr<Scene>& w : released) EXPECT_TRUE(w.expired());
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ticks[size_t(i)], ticksThen[size_t(i)]);
            EXPECT_EQ(steps[size_t(i)], stepsThen[size_t(i)]);
        }
        EXPECT_NEAR(ticks[2], ticksThen[2] + fadeFrames, 1);
        EXPECT_NEAR(steps[2], stepsThen[2] + fadeFrames, 1);
        EXPECT_GT(nextTicks, 0);
        tap({300, 300});
        EXPECT_EQ(layer->began, 1);
        // Nothing left to pop back to.
        director().popScene();
        frames(1);
        EXPECT_EQ(director().getRunningScene(), next.get());
    }
}

TEST_F(SceneFlow, PoppingTheOnlySceneIsRefused) {
    ScenePtr a = startScene();
    const size_t logs = engine_->events().logs.size();
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(engine_->events().logs.size(), logs + 1);
}

TEST_F(SceneFlow, StoppedFrameLoopFreezesTimeTimersAndActions) {
    ScenePtr s = startScene();
    NodePtr n = addNode(s);
    n->runAction(MoveBy::create(1.f, {60, 0}));
    int ticks = 0;
    n->schedule("t", [&](float) { ++ticks; });
    frames(11);
    const double time = director().getTotalTime();
    const uint64_t count = director().getTotalFrames();
    ASSERT_FLOAT_EQ(n->getPositionX(), 10.f);
    ASSERT_EQ(ticks, 10);  // not in the frame it was scheduled for

    director().stopAnimation();
    touch(TouchPhase::Began, {1, 1});
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(director().mainLoop());
    EXPECT_EQ(director().getTotalTime(), time);
    EXPECT_EQ(director().getTotalFrames(), count);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
    EXPECT_EQ(ticks, 10);

    director().startAnimation();
    frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 11.f);
    EXPECT_EQ(ticks, 11);
    EXPECT_NEAR(director().getTotalTime(), time + 1.0 / 60.0, 1e-9);
}

TEST_F(SceneFlow, EventLogIsStampedWithGameTime) {
    startScene();
    frames(59);
    engine_->platform().log("now");
    ASSERT_FALSE(engine_->events().logs.empty());
    EXPECT_NEAR(engine_->events().logs.back().t, 1.0, 1e-9);
}

}  // namespace
}  // namespace enginetest
