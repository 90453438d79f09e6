// Timers: first call after the delay (or one interval), repeat + 1 calls, no drift, the
// re-scheduling rule, safe self-unscheduling, fire order and targets off stage.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace eng;

// Gives a test a running scene with one node on it and a frame counter that recorder() copies into
// a vector at each call, so timings are checked as frame numbers. The expected values rest on 60
// frames a second: 0.5 s is 30 frames.
class Timers : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = startScene();
        node = addNode(scene);
    }
    // Runs n frames. What is scheduled between frames belongs to the next one, frame 0;
    // callbacks see the number of the frame they run in.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Moves on only after the frame has run, so between calls of run() it holds the number
            // of the next frame, not of the last one.
            ++frame;
        }
    }
    // Keeps a reference to the vector, so the timer must be unscheduled or finished before the
    // vector goes out of scope if more frames are to run.
    TimerCallback recorder(std::vector<int>& into) {
        return [this, &into](float) { into.push_back(frame); };
    }
    ScenePtr scene;
    NodePtr node;
    int frame = 0;
};

TEST_F(Timers, FireOnTheirGridWithoutDrift) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int runFrames;
        std::vector<int> firstCalls;
        size_t calls;
        int lastCall;
    };
    // A call lands on the first frame at or after its due time. For 0.025 s the due times in
    // frames are 1.5, 3, 4.5, 6 and 7.5, giving 2, 3, 5, 6 and 8, and 600 / 1.5 = 400 calls. The
    // last row starts at 15 and adds 30 a time; its fourth call, at 105, is past the 100 frames.
    const Case cases[] = {
        {"every frame", 0.f, kRepeatForever, 0.f, 200, {1, 2, 3}, 200, 200},
        {"interval, repeat 2", 0.5f, 2, 0.f, 300, {30, 60, 90}, 3, 90},
        {"delay then interval", 0.5f, 1, 1.f, 300, {60, 90}, 2, 90},
        {"once after a delay", 0.f, 0, 1.f, 300, {60}, 1, 60},
        {"once at once", 0.f, 0, 0.f, 10, {1}, 1, 1},
        {"tenths for ten seconds", 0.1f, kRepeatForever, 0.f, 600, {6, 12, 18}, 100, 600},
        {"0.3 s for thirty seconds", 0.3f, kRepeatForever, 0.f, 1800, {18, 36}, 100, 1800},
        // 1.5 frames: two calls every three frames; resetting instead of carrying gives 300.
        {"shorter than two frames", 0.025f, kRepeatForever, 0.f, 600, {2, 3, 5, 6, 8}, 400, 600},
        {"delay off the grid", 0.5f, kRepeatForever, 0.25f, 100, {15, 45, 75}, 3, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> calls;
        frame = 0;
        node->schedule("t", recorder(calls), c.interval, c.repeat, c.delay);
        // One frame more, because frame 0 is the timer's t = 0 and adds no time; the last frame
        // run is then numbered runFrames.
        run(c.runFrames + 1);
        ASSERT_GE(calls.size(), c.firstCalls.size());
        EXPECT_EQ(std::vector<int>(calls.begin(), calls.begin() + long(c.firstCalls.size())),
                  c.firstCalls);
        EXPECT_EQ(calls.size(), c.calls);
        EXPECT_EQ(calls.back(), c.lastCall);
        // The callback refers to this round's vector, and a leftover "t" would make the next
        // schedule a re-schedule that keeps the time already gone by.
        node->unscheduleAllSelectors();
    }
}

TEST_F(Timers, CallbackReceivesTheTimeSinceItsLastCall) {
    std::vector<float> dts;
    node->schedule(
        "t", [&](float dt) { dts.push_back(dt); }, 0.5f, 2, 1.f);
    // Frames 0 to 120 cover the calls at 60, 90 and 120. The first is handed the whole delay of 1
    // s, not the interval.
    run(121);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_NEAR(dts[0], 1.f, 1e-4f);
    EXPECT_NEAR(dts[1], 0.5f, 1e-4f);
    EXPECT_NEAR(dts[2], 0.5f, 1e-4f);
}

TEST_F(Timers, ReschedulingAKeyNeitherRestartsNorDuplicatesIt) {
    struct Case {
        const char* name;
        int atFrame;  // when the second call happens
        std::function<void(Node&, TimerCallback)> second;
        float interval, delay;
        std::vector<int> calls;
    };
    // With the second call at frame 10, the time already counted stays, so an interval of 0.25 s,
    // 15 frames, first fires at 15 and not at 25. Likewise the repeated one-shot fires at 60, not
    // 90; only unscheduling first makes it count anew, 30 + 60 = 90.
    const Case cases[] = {
        {"same once again",
         30,
         [](Node& n, TimerCallback cb) { n.scheduleOnce("k", cb, 1.f); },
         0.f,
         1.f,
         {60}},
        {"new interval keeps the time gone by",
         10,
         [](Node& n, TimerCallback cb) { n.schedule("k", cb, 0.25f); },
         0.5f,
         0.f,
         {15, 30, 45}},
        {"unschedule then schedule restarts",
         30,
         [](Node& n, TimerCallback cb) {
             n.unschedule("k");
             n.scheduleOnce("k", cb, 1.f);
         },
         0.f,
         1.f,
         {90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> calls;
        frame = 0;
        node->schedule("k", recorder(calls), c.interval, c.delay > 0 ? 0 : kRepeatForever, c.delay);
        run(c.atFrame);
        c.second(*node, recorder(calls));
        run(101 - c.atFrame);
        const size_t n = std::min(calls.size(), c.calls.size());
        EXPECT_EQ(std::vector<int>(calls.begin(), calls.begin() + long(n)), c.calls);
        // Only the one-shots have a final count. The repeating row goes on at 60, 75 and 90 after
        // the three calls listed.
        if (c.delay > 0) {
            EXPECT_EQ(calls.size(), c.calls.size());
        }
        node->unscheduleAllSelectors();
    }
    // Two schedules of one key in a row make one timer.
    std::vector<int> calls;
    frame = 0;
    node->schedule("twice", recorder(calls));
    node->schedule("twice", recorder(calls));
    run(11);
    EXPECT_EQ(calls.size(), 10u);
}

TEST_F(Timers, CallbacksMayUnscheduleAndRescheduleThemselves) {
    int calls = 0;
    // Removes the timer while its own callback is running, so the scheduler must cope with the
    // entry going away under it.
    node->schedule("self", [&](float) {
        if (++calls == 3) node->unschedule("self");
    });
    std::vector<int> rearmed;
    node->scheduleOnce(
        "again",
        [&](float) {
            rearmed.push_back(frame);
            if (rearmed.size() == 1) node->scheduleOnce("again", recorder(rearmed), 0.5f);
        },
        0.5f);
    std::vector<int> nested;
    node->scheduleOnce(
        "outer", [&](float) { node->scheduleOnce("inner", recorder(nested), 0.5f); }, 0.5f);
    run(120);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_EQ(rearmed, (std::vector<int>{30, 60}));
    // Made in frame 30, it counts from frame 31.
    EXPECT_EQ(nested, (std::vector<int>{60}));
}

TEST_F(Timers, TargetsFireInOrderFirstScheduledAndTimersInOrderScheduled) {
    NodePtr other = addNode(scene);
    std::vector<std::string> order;
    auto say = [&](std::string s) { return [&order, s](float) { order.push_back(s); }; };
    node->schedule("a1", say("a1"));
    other->schedule("b1", say("b1"));
    node->schedule("a2", say("a2"));
    // a2 is scheduled after b1 yet fires before it, as calls are grouped by target. Frame 0 is
    // silent, so three frames give two rounds.
    run(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b1", "a1", "a2", "b1"}));
}

TEST_F(Timers, PausedAndOffStageTargetsStandStill) {
    std::vector<int> calls;
    node->scheduleOnce("t", recorder(calls), 0.5f);
    run(10);
    node->pauseSchedulerAndActions();
    run(100);
    EXPECT_TRUE(calls.empty());
    node->resumeSchedulerAndActions();
    // Frames 0 to 9 counted nine frames of the 30, as frame 0 adds nothing. Resumed in frame 110,
    // the timer needs 21 more, 110 to 130; the 100 paused ones don't count.
    run(21);
    EXPECT_EQ(calls, (std::vector<int>{130}));

    NodePtr loose = Node::create();
    std::vector<int> looseCalls;
    loose->scheduleOnce("t", recorder(looseCalls), 0.5f);
    run(60);
    EXPECT_TRUE(looseCalls.empty());
    scene->addChild(loose);
    const int entered = frame;
    run(40);
    // Like an action's t = 0 step, the frame it enters in does not count.
    EXPECT_EQ(looseCalls, (std::vector<int>{entered + 30}));
}

TEST_F(Timers, APauseIsAStateOfTheNodeUntilTheGameResumesIt) {
    // Each case pauses a node in its own way; afterwards nothing on the node may run, what is
    // added included, until resumeSchedulerAndActions.
    struct Case {
        const char* name;
        std::function<void(Node&)> pauseAndMore;
    };
    auto push = [this] { director().pushScene(Scene::create()); };
    auto pop = [this] { director().popScene(); };
    // The second row leaves the node with no timers or actions, so a pause kept only on those
    // would be lost with them. The third makes sure that coming back on stage, which resumes what
    // leaving it paused, does not lift the game's own pause.
    const Case cases[] = {
        {"nothing on it when paused", [](Node& n) { n.pauseSchedulerAndActions(); }},
        {"its last timer and action ended while paused",
         [this](Node& n) {
             n.schedule("old", [](float) {});
             // Moves along y, so the x position checked later shows only the move added after the
             // pause.
             n.runAction(MoveBy::create(1.f, {0, 60}));
             run(2);
             n.pauseSchedulerAndActions();
             n.unschedule("old");
             n.stopAllActions();
             run(1);
         }},
        {"its scene pushed under and popped back",
         [&](Node& n) {
             n.pauseSchedulerAndActions();
             push();
             run(5);
             pop();
             run(1);
         }},
        {"taken off stage and put back",
         [this](Node& n) {
             n.pauseSchedulerAndActions();
             n.removeFromParent(false);
             run(1);
             scene->addChild(n.shared_from_this());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr n = addNode(scene);
        c.pauseAndMore(*n);
        int ticks = 0;
        n->schedule("tick", [&](float) { ++ticks; });
        n->runAction(MoveBy::create(1.f, {60, 0}));
        run(30);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(n->getPositionX(), 0.f);
        EXPECT_TRUE(n->isScheduled("tick"));
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

        n->resumeSchedulerAndActions();
        run(11);
        // As if added at the resume: the move's first step and the timer's first frame are
        // at t = 0.
        EXPECT_EQ(ticks, 10);
        EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
        n->removeFromParent();
    }
}

TEST_F(Timers, PopBackResumesOnlyWhatLeavingTheStagePaused) {
    // paused: by the game before the push; resumedUnder: paused, then resumed while under.
    NodePtr paused = addNode(scene), resumedUnder = addNode(scene), running = addNode(scene);
    std::map<Node*, int> ticks;
    for (const NodePtr& n : {paused, resumedUnder, running}) {
        n->runAction(MoveBy::create(2.f, {120, 0}));
        // Captures a raw pointer: a shared one held by the node's own callback would keep the node
        // alive through itself.
        n->schedule("tick", [&ticks, p = n.get()](float) { ++ticks[p]; });
    }
    run(11);
    ASSERT_FLOAT_EQ(paused->getPositionX(), 10.f);
    paused->pauseSchedulerAndActions();
    resumedUnder->pauseSchedulerAndActions();

    director().pushScene(Scene::create());
    run(5);
    resumedUnder->resumeSchedulerAndActions();
    run(5);
    EXPECT_FLOAT_EQ(resumedUnder->getPositionX(), 10.f);  // still under the pushed scene
    director().popScene();
    run(20);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 10.f);
    EXPECT_EQ(ticks[paused.get()], 10);
    // 10 steps before the push, 20 from the frame of the pop on.
    for (const NodePtr& n : {resumedUnder, running}) {
        EXPECT_FLOAT_EQ(n->getPositionX(), 30.f);
        EXPECT_EQ(ticks[n.get()], 30);
    }

    paused->resumeSchedulerAndActions();
    // Ten frames give ten steps here, with no silent first frame, because the move and the timer
    // had already started before the pause.
    run(10);
    EXPECT_FLOAT_EQ(paused->getPositionX(), 20.f);
    EXPECT_EQ(ticks[paused.get()], 20);
}

TEST_F(Timers, TimersAndActionSequencesOfTheSameLengthFireTogether) {
    struct Case {
        const char* name;
        bool onStage;
    };
    // Made off stage, the node enters at frame 5, which becomes its t = 0, so both fire at 5 + 60
    // = 65. The 75 frames run cover either case.
    for (const Case& c : {Case{"made on stage", true}, Case{"made off stage", false}}) {
        SCOPED_TRACE(c.name);
        NodePtr n = Node::create();
        if (c.onStage) scene->addChild(n);
        std::vector<int> timer, action;
        frame = 0;
        n->scheduleOnce("t", recorder(timer), 1.f);
        n->runAction(Sequence::create(DelayTime::create(1.f),
                                      CallFunc::create([&] { action.push_back(frame); })));
        run(5);
        if (!c.onStage) scene->addChild(n);
        run(70);
        ASSERT_EQ(timer.size(), 1u);
        EXPECT_EQ(timer, action);
        EXPECT_EQ(timer[0], c.onStage ? 60 : 65);
    }
}

TEST_F(Timers, ANodesTimersEndWithIt) {
    int calls = 0;
    {
        // The pointer is local to this block, so after the removal the test holds no reference to
        // the node. Frame 0 is silent, so 6 frames make the 5 calls, and the 5 frames after the
        // block must add none.
        NodePtr n = addNode(scene);
        n->schedule("t", [&](float) { ++calls; });
        run(6);
        n->removeFromParent();
    }
    run(5);
    EXPECT_EQ(calls, 5);
}

}  // namespace
}  // namespace enginetest
