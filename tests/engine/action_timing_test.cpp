// Action timing and chaining: first step at t = 0 in the frame an action starts, completion
// exactly duration * 60 frames later, time carried across sequence and repeat boundaries,
// and stop hooks that run exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"

namespace enginetest {
namespace {

using namespace eng;

// Runs actions on nodes of a started scene, a counted number of frames at a time, and compares
// what the nodes and probes then show with worked-out values. SetUp gives a test its own scene
// with one node in it. An action's first frame steps at t = 0 and uses up no time, so a test that
// wants n frames of progress runs 1 + n. Probe actions record their progress values and count
// their starts and stops. Table-driven tests loop over cases, some on the shared node, whose state
// then carries into the next case, and some on a new node per case.
class ActionTiming : public EngineFixture {
  protected:
    void SetUp() override {
        // This override replaces the base set-up, so it has to call it, and does so before it asks
        // for a scene.
        EngineFixture::SetUp();
        scene = startScene();
        node = addNode(scene);
    }
    ScenePtr scene;
    NodePtr node;
};

TEST_F(ActionTiming, IntervalCompletesDurationTimesSixtyFramesAfterItsFirstStep) {
    struct Case {
        float duration;
        int frames;  // frames after the first step
    };
    // At 60 frames a second 0.3 s is 18 frames and 2.5 s is 150. A zero duration needs none after
    // its first step.
    const Case cases[] = {{0.f, 0},  {1.f / 60.f, 1}, {0.5f, 30},
                          {1.f, 60}, {2.5f, 150},     {0.3f, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        auto p = Probe::create(c.duration);
        node->runAction(p);
        frames(1);
        ASSERT_FALSE(p->updates.empty());
        // A zero-length action has no way to travel, so its single update is already 1; the others
        // begin at 0.
        EXPECT_FLOAT_EQ(p->updates.front(), c.frames == 0 ? 1.f : 0.f);
        // The count is read before the frame runs, so the action must still be there after k - 1
        // frames and gone only after the last one.
        for (int k = 1; k <= c.frames; ++k) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "frame " << k;
            frames(1);
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // One update for the first step plus one per frame: 0.5 s gives 31. It is an ASSERT
        // because the loop below indexes that many entries.
        ASSERT_EQ(p->updates.size(), size_t(c.frames + 1));
        for (int k = 0; k <= c.frames; ++k) {
            // Update k stands at k / frames, so 15 of 30 gives 0.5. The zero-frame case is split
            // off to avoid dividing by zero.
            EXPECT_NEAR(p->updates[size_t(k)], c.frames ? float(k) / float(c.frames) : 1.f, 1e-4f);
        }
        // Compared exactly, since a last value slightly short of 1 would leave a node beside its
        // target.
        EXPECT_EQ(p->updates.back(), 1.f);
        EXPECT_EQ(p->starts, 1);
        EXPECT_EQ(p->stops, 1);
    }
}

TEST_F(ActionTiming, LongSequenceCarriesLeftoverTimeAndEndsOnTime) {
    std::vector<FiniteTimeActionPtr> steps;
    // A hundred moves of 6 frames make 600 frames. Losing a frame at each boundary between moves
    // would end the run 99 frames late.
    for (int i = 0; i < 100; ++i) steps.push_back(MoveBy::create(0.1f, {1.f, 0.f}));
    // The callback captures both by reference: it reads the frame number current when it fires,
    // and -1 remains if it never does.
    int doneFrame = -1, frame = 0;
    steps.push_back(CallFunc::create([&] { doneFrame = frame; }));
    node->runAction(Sequence::create(steps));
    frames(1);  // frame 0: t = 0
    for (frame = 1; frame <= 600; ++frame) {
        frames(1);
        // Checked once a second so that drift shows where it begins: at frame 60 ten moves are
        // done and x is 60 / 6 = 10.
        if (frame % 60 == 0) {
            EXPECT_NEAR(node->getPositionX(), frame / 6.f, 1e-3f) << frame;
        }
        // One frame before the end the sequence must still be running, which rules out an early
        // finish.
        if (frame == 599) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
    }
    EXPECT_EQ(doneFrame, 600);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, InstantChildrenFireExactlyAtTheirBoundary) {
    std::vector<int> calls;
    int frame = 0;
    // The inner lambda reads frame when the action fires, not when mark() builds it, so the list
    // holds firing times.
    auto mark = [&] { return CallFunc::create([&] { calls.push_back(frame); }); };
    // The delays last 30 and 15 frames, which puts the boundaries at 0, 30 and 45. The zero-length
    // move takes no frame of its own, so the mark after it also fires at 45.
    node->runAction(Sequence::create(mark(), DelayTime::create(0.5f), mark(),
                                     DelayTime::create(0.25f), mark(), mark(),
                                     MoveBy::create(0.f, {5, 0}), mark()));
    // The loop counts with the captured variable itself; a separate counter would leave the
    // callbacks recording a stale number.
    for (frame = 0; frame <= 60; ++frame) frames(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 30, 45, 45, 45}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.f);
}

TEST_F(ActionTiming, RepeatsRestartTheInnerActionFromTheNodesCurrentState) {
    struct Case {
        const char* name;
        // Builds the action when its case runs, after the node's position has been reset.
        std::function<ActionPtr()> make;
        int frames;  // after the first step
        float x;
        size_t stillRunning;
    };
    const Case cases[] = {
        {"repeat move-by",
         [] {
             // Three runs of 30 frames: 90 frames and x = 30.
             return Repeat::create(MoveBy::create(0.5f, {10, 0}), 3);
         },
         90, 30.f, 0},
        {"repeat, cut before the end",
         [] {
             // 75 frames are two full runs, 20, and half of the third, 5, so x is 25 with the
             // repeat still running.
             return Repeat::create(MoveBy::create(0.5f, {10, 0}), 3);
         },
         75, 25.f, 1},
        // The shift happens at the start of each run; a move-by that kept its first start
        // would end at 110.
        {"repeat re-reads after a shift",
         [this] {
             // A member cannot be captured by name, so a local copy of the pointer goes into the
             // callback.
             NodePtr n = node;
             return Repeat::create(Sequence::create(CallFunc::create([n] {
                                                        // Traced over two runs: 0 jumps to 100 and moves to
                                                        // 110, then jumps to 210 and moves to 220.
                                                        n->setPositionX(n->getPositionX() + 100);
                                                    }),
                                                    MoveBy::create(0.5f, {10, 0})),
                                   2);
         },
         60, 220.f, 0},
        {"repeat forever move-by",
         [] {
             // 150 frames are exactly five runs, so x is 50, and the action still counts as
             // running at the boundary.
             return RepeatForever::create(MoveBy::create(0.5f, {10, 0}));
         },
         150, 50.f, 1},
        {"repeat forever, mid-run",
         [] {
             // Five and a half runs in 165 frames: 50 plus half of 10.
             return RepeatForever::create(MoveBy::create(0.5f, {10, 0}));
         },
         165, 55.f, 1},
        {"repeat of a sequence",
         [] {
             // A pass takes 30 frames and nets 4 - 2 = 2, so four passes end at 8 after 120
             // frames.
             return Repeat::create(
                 Sequence::create(MoveBy::create(0.25f, {4, 0}), MoveBy::create(0.25f, {-2, 0})),
                 4);
         },
         120, 8.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is shared by the cases, and move-by adds to wherever the last one left it.
        node->setPosition(0, 0);
        node->runAction(c.make());
        frames(1 + c.frames);
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-3f);
        EXPECT_EQ(node->getNumberOfRunningActions(), c.stillRunning);
        // The endless and cut-short cases would otherwise keep moving the node during the next
        // case.
        node->stopAllActions();
    }
}

TEST_F(ActionTiming, RepeatForeverStartsAndStopsItsInnerOncePerRun) {
    auto p = Probe::create(0.25f);
    node->runAction(RepeatForever::create(p));
    // A run is 15 frames. Runs end at 15, 30 and 45, and the fourth, begun at 45, is 7 frames in:
    // four starts, three stops.
    frames(1 + 15 * 3 + 7);
    EXPECT_EQ(p->starts, 4);
    EXPECT_EQ(p->stops, 3);
    // Stopping from outside in mid-run must reach the inner action through the repeat and give the
    // fourth start its stop.
    node->stopAllActions();
    EXPECT_EQ(p->stops, 4);
    // Taken after the stop, so a single update in the following 30 frames would show up as a
    // difference.
    const size_t updates = p->updates.size();
    frames(30);
    EXPECT_EQ(p->updates.size(), updates);
}

TEST_F(ActionTiming, SpawnRunsChildrenTogetherAndEndsWithTheLongest) {
    node->runAction(Spawn::create(MoveBy::create(1.f, {60, 0}), RotateBy::create(0.5f, 90)));
    // At 0.5 s the rotation is complete at 90 while the move is half way at 30, so the spawn as a
    // whole must still be running.
    frames(1 + 30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, EaseBackOutOvershootsThenSettlesOnTheEnd) {
    node->runAction(EaseBackOut::create(MoveBy::create(1.f, {100, 0})));
    float highest = 0, atHalf = 0;
    frames(1);
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        highest = std::max(highest, node->getPositionX());
        if (f == 30) atHalf = node->getPositionX();
    }
    // Back-out with the usual overshoot s = 1.70158 at t = 0.5: 1 + u^2 ((s + 1) u + s), u = -0.5.
    const double s = 1.70158, u = -0.5;
    // With these numbers the bracket is 2.70158 * -0.5 + 1.70158 = 0.35079, a quarter of it is
    // 0.0877, and x comes to about 108.77.
    EXPECT_NEAR(atHalf, 100.0 * (1 + u * u * ((s + 1) * u + s)), 1e-2);
    // The curve peaks at about 1.1 near t = 0.58, so x gets to about 110; a result clamped to the
    // end value would stay at 100.
    EXPECT_GT(highest, 109.f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
}

TEST_F(ActionTiming, EaseBackOutOvershootsEveryIntervalActionAndLandsOnItsEnd) {
    // Each case reads how far along the way from start to end the node is (1 = at the end).
    struct Case {
        const char* name;
        std::function<NodePtr()> make;  // the node, set to its start
        std::function<ActionIntervalPtr()> action;
        // Scales each property to the same 0-to-1 way, so one set of curve limits serves
        // positions, angles, opacity and percentages alike.
        std::function<float(const Node&)> along;
        std::function<void(const Node&)> atEnd;
    };
    auto nodeWith = [](std::function<void(Node&)> set) {
        // Captures the setter by value because the returned factory is called after nodeWith and
        // its parameter are gone.
        return [set] {
            NodePtr n = Node::create();
            set(*n);
            return n;
        };
    };
    // The end values leave room for the overshoot: a tenth past the way takes the fade to about
    // 220 and the progress bar to about 64, short of 255 and 100.
    const Case cases[] = {
        {"move to", nodeWith([](Node& n) { n.setPosition(10, 20); }),
         [] {
             return MoveTo::create(1.f, {110, 20});
         },
         [](const Node& n) { return (n.getPositionX() - 10.f) / 100.f; },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(110, 20)); }},
        {"move by", nodeWith([](Node& n) { n.setPosition(10, 20); }),
         [] {
             return MoveBy::create(1.f, {100, 0});
         },
         [](const Node& n) { return (n.getPositionX() - 10.f) / 100.f; },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(110, 20)); }},
        {"scale to", nodeWith([](Node& n) { n.setScale(0.3f); }),
         [] { return ScaleTo::create(1.f, 1.3f, 0.7f); },
         [](const Node& n) { return (n.getScaleX() - 0.3f) / 1.f; },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 1.3f);
             EXPECT_EQ(n.getScaleY(), 0.7f);
         }},
        {"scale by", nodeWith([](Node& n) { n.setScale(0.5f); }),
         [] { return ScaleBy::create(1.f, 3.f); },
         [](const Node& n) { return (n.getScaleX() - 0.5f) / 1.f; },
         [](const Node& n) { EXPECT_EQ(n.getScale(), 1.5f); }},
        {"rotate to", nodeWith([](Node& n) { n.setRotation(10); }),
         [] { return RotateTo::create(1.f, 100); },
         [](const Node& n) { return (n.getRotation() - 10.f) / 90.f; },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 100.f); }},
        {"rotate by", nodeWith([](Node& n) { n.setRotation(10); }),
         [] { return RotateBy::create(1.f, 90); },
         [](const Node& n) { return (n.getRotation() - 10.f) / 90.f; },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 100.f); }},
        {"fade to", nodeWith([](Node& n) { n.setOpacity(0); }),
         [] { return FadeTo::create(1.f, 200); },
         [](const Node& n) { return float(n.getOpacity()) / 200.f; },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 200); }},
        {"progress from-to",
         []() -> NodePtr { return ProgressTimer::create(Sprite::create("bar.png")); },
         [] { return ProgressFromTo::create(1.f, 20, 60); },
         [](const Node& n) {
             // The downcast holds because this case's own factory makes a ProgressTimer. The way
             // from 20 to 60 is 40 wide.
             return (static_cast<const ProgressTimer&>(n).getPercentage() - 20.f) / 40.f;
         },
         [](const Node& n) {
             EXPECT_EQ(static_cast<const ProgressTimer&>(n).getPercentage(), 60.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr n = c.make();
        // The node has to be in the scene before frames are counted, since actions of a node
        // outside it wait.
        scene->addChild(n);
        n->runAction(EaseBackOut::create(c.action()));
        frames(1);
        float highest = 0;
        int reachedEnd = -1;
        for (int f = 1; f <= 60; ++f) {
            frames(1);
            const float a = c.along(*n);
            highest = std::max(highest, a);
            // Keeps the first crossing only. The curve reaches 1 at u = -1.70158 / 2.70158, about
            // -0.63, so t = 0.37; times 60 that is 22.2, and frame 23 is the first past it.
            if (reachedEnd < 0 && a >= 1.f) reachedEnd = f;
            if (f == 30) {
                // 1 + u^2 ((s + 1) u + s) with s = 1.70158 at u = t - 1 = -0.5.
                EXPECT_NEAR(a, 1.0877f, 3e-3f);
            }
        }
        // Past the end at about t = 0.37, out by a tenth of the way, then back onto it.
        EXPECT_NEAR(reachedEnd, 23, 1);
        EXPECT_GT(highest, 1.09f);
        // The upper limit catches an overshoot that is applied twice or scaled wrongly, the lower
        // one a value cut off at the end.
        EXPECT_LT(highest, 1.11f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.atEnd(*n);
    }
}

TEST_F(ActionTiming, RotateToTakesTheShortWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // Worked in turn: 350 to 10 goes up 20 through 360; 0 to 270 goes down 90, so half way is -45;
    // 730 points the same way as 10, so it rises by 10 towards 740 and passes 735.
    const Case cases[] = {
        {350, 10, 360},    {10, 350, 0},   {0, 270, -45},
        {-170, 170, -180}, {730, 20, 735}, {90, 45, 67.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.f, c.to));
        frames(1 + 30);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        frames(30);
        // The node ends on the angle as it was given: 350 to 10 finishes at 10, not at the 370 it
        // was heading for.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionTiming, StopHooksRunOnceWhenEndingMovingOnOrStopped) {
    struct Case {
        const char* name;
        int framesBefore;  // after the first step
        // Null means that the sequence is left to run; otherwise it is called once, after
        // framesBefore frames.
        std::function<void(Node&, Action*)> interrupt;
        int firstStops, secondStarts, secondStops;
    };
    // The first probe gives way to the second at frame 30 and the second ends at 60. At 31 the
    // first has stopped and the second has only started; at 40 the second is cut ten frames in.
    const Case cases[] = {
        {"runs to the end", 60, nullptr, 1, 1, 1},
        {"just past the boundary", 31, nullptr, 1, 1, 0},
        {"stopAllActions in the second", 40, [](Node& n, Action*) { n.stopAllActions(); }, 1, 1, 1},
        {"stopAction in the first", 10, [](Node& n, Action* a) { n.stopAction(a); }, 1, 0, 0},
        {"removed with cleanup", 10, [](Node& n, Action*) { n.removeFromParent(true); }, 1, 0, 0},
        {"removed without cleanup", 10, [](Node& n, Action*) { n.removeFromParent(false); }, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This pointer keeps the node alive after the cases that remove it from its parent, so it
        // can still be queried.
        NodePtr n = addNode(scene);
        auto first = Probe::create(0.5f), second = Probe::create(0.5f);
        Action* seq = n->runAction(Sequence::create(first, second));
        frames(1 + c.framesBefore);
        if (c.interrupt) c.interrupt(*n, seq);
        const auto check = [&] {
            EXPECT_EQ(first->starts, 1);
            EXPECT_EQ(first->stops, c.firstStops);
            EXPECT_EQ(second->starts, c.secondStarts);
            EXPECT_EQ(second->stops, c.secondStops);
        };
        check();
        // Uninterrupted cases stop here: 60 more frames would end the second probe of the "just
        // past the boundary" case and change its counts.
        if (!c.interrupt) continue;
        frames(60);  // nothing more happens to a stopped or parked sequence
        check();
        // Removal without cleanup is the case with no first stop: its sequence is parked, not
        // ended, and still counts as one running action.
        EXPECT_EQ(n->getNumberOfRunningActions(), c.firstStops ? 0u : 1u);
    }
}

TEST_F(ActionTiming, AStopHookThatStopsTheNodesActionsRunsOnce) {
    // Ends by stopping everything on its node, the way a custom "finish" action might.
    class Halting : public Probe {
      public:
        void stop() override {
            // Counted before the call below, so a stop that comes back into this hook shows as a
            // second count.
            ++stops;
            if (stops < 3 && target_) target_->stopAllActions();  // bounded, should it recur
            // Goes straight to ActionInterval, past Probe, because this override has already done
            // the counting.
            ActionInterval::stop();
        }
    };
    struct Case {
        const char* name;
        std::function<ActionPtr(const FiniteTimeActionPtr&, const FiniteTimeActionPtr&)> wrap;
    };
    // The spawn's one-second delay outlasts the halting action, so the spawn is still unfinished
    // when the hook fires.
    const Case cases[] = {
        {"alone", [](auto h, auto) { return h; }},
        {"in a sequence", [](auto h, auto next) { return Sequence::create(h, next); }},
        {"in a spawn", [](auto h, auto) { return Spawn::create(h, DelayTime::create(1.f)); }},
        {"repeated", [](auto h, auto) { return Repeat::create(h, 3); }},
        {"repeated forever",
         [](auto h, auto) {
             // The wrapper takes an interval action, while h arrives under a wider type; the cast
             // holds as Halting derives from one.
             return RepeatForever::create(std::static_pointer_cast<ActionInterval>(h));
         }},
        {"in a sequence in a repeat",
         [](auto h, auto next) { return Repeat::create(Sequence::create(h, next), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr n = addNode(scene);
        // Probe::create would make a plain Probe, so the object is built directly and given its
        // duration by hand.
        auto halting = std::make_shared<Halting>();
        halting->initWithDuration(0.25f);
        auto next = Probe::create(0.25f);
        n->runAction(c.wrap(halting, next));
        // The hook fires at frame 15. Fifteen further frames give a repeat or a following action
        // time to start, if the stop had failed to end the wrapper.
        frames(1 + 30);
        EXPECT_EQ(halting->starts, 1);
        EXPECT_EQ(halting->stops, 1);
        EXPECT_EQ(next->starts, 0);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, StopAllActionsStopsEverySpawnedChildOnce) {
    auto a = Probe::create(1.f), b = Probe::create(0.25f);
    node->runAction(Spawn::create(a, b));
    frames(1 + 20);  // b ended at 15
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(a->stops, 0);
    // Has to stop a, which is still running, without stopping b a second time although both belong
    // to the same spawn.
    node->stopAllActions();
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(b->stops, 1);
}

TEST_F(ActionTiming, ActionsOfANodeOffStageWaitUntilItEnters) {
    NodePtr loose = Node::create();
    auto p = Probe::create(1.f);
    loose->runAction(p);
    frames(30);
    EXPECT_TRUE(p->updates.empty());
    scene->addChild(loose);
    // The 30 frames spent outside the scene do not count: the first step comes in the frame after
    // entering and is at t = 0.
    frames(1);
    ASSERT_EQ(p->updates.size(), 1u);
    EXPECT_EQ(p->updates[0], 0.f);
    // Together with the next single frame this makes 60 after the first step, so the action is
    // seen running at 59 and gone at 60.
    frames(59);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(p->updates.back(), 1.f);
}

TEST_F(ActionTiming, QueuedActionsStartFromTheNodeAsItIsWhenItEnters) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        // Applied between runAction and entering the scene. Start values read too early would take
        // the move-by to 10 instead of 100 + 10 = 110.
        std::function<void(Node&)> changeWhileQueued;
        std::function<float(const Node&)> read;
        float expected;  // after the action ran to its end
    };
    const Case cases[] = {
        {"move by",
         [] {
             return MoveBy::create(0.5f, {10, 0});
         },
         [](Node& n) { n.setPosition(100, 0); }, [](const Node& n) { return n.getPositionX(); },
         110.f},
        {"rotate by", [] { return RotateBy::create(0.5f, 30); }, [](Node& n) { n.setRotation(45); },
         [](const Node& n) { return n.getRotation(); }, 75.f},
        {"scale by", [] { return ScaleBy::create(0.5f, 2.f); }, [](Node& n) { n.setScale(3.f); },
         [](const Node& n) { return n.getScaleX(); }, 6.f},
        {"jump by",
         [] {
             return JumpBy::create(0.5f, {0, -20}, 50, 2);
         },
         [](Node& n) { n.setPosition(0, 300); }, [](const Node& n) { return n.getPositionY(); },
         280.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr loose = Node::create();
        // Queued beside the tested action to show when actions on this node start and that they
        // have ended when the value is read.
        auto probe = Probe::create(0.5f);
        loose->runAction(c.make());
        loose->runAction(probe);
        frames(5);
        c.changeWhileQueued(*loose);
        EXPECT_EQ(probe->starts, 0);
        scene->addChild(loose);
        frames(1);
        EXPECT_EQ(probe->starts, 1);
        frames(30);
        EXPECT_NEAR(c.read(*loose), c.expected, 1e-3f);
        EXPECT_EQ(probe->stops, 1);
    }

    // A queued action stopped before its node enters never starts, nor runs its stop hook.
    NodePtr loose = Node::create();
    auto probe = Probe::create(0.5f);
    Action* queued = loose->runAction(probe);
    loose->stopAction(queued);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    scene->addChild(loose);
    // Longer than the 31 frames the probe would need, so a late start could not go unnoticed.
    frames(40);
    EXPECT_EQ(probe->starts, 0);
    EXPECT_EQ(probe->stops, 0);
    EXPECT_TRUE(probe->updates.empty());
}

TEST_F(ActionTiming, ActionStartedFromACallbackStepsInTheSameFrame) {
    // A second node, so that the new action lands on one that had nothing running.
    NodePtr other = addNode(scene);
    auto p = Probe::create(0.5f);
    int frame = 0, startedAt = -1, firstStepAt = -1;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         startedAt = frame;
                                         other->runAction(p);
                                     })));
    // The callback reads this counter for startedAt. The probe begins at frame 30 and needs 30
    // more, so 62 covers its whole run.
    for (frame = 0; frame <= 62; ++frame) {
        frames(1);
        if (!p->updates.empty() && firstStepAt < 0) firstStepAt = frame;
    }
    EXPECT_EQ(startedAt, 30);
    EXPECT_EQ(firstStepAt, 30);
    ASSERT_GE(p->updates.size(), 3u);
    EXPECT_EQ(p->updates[0], 0.f);
    // The second update is one frame of thirty on: the starting frame gave the action its t = 0
    // step and no elapsed time.
    EXPECT_NEAR(p->updates[1], 1.f / 30.f, 1e-4f);
}

TEST_F(ActionTiming, NodesRemovedByTheirOwnCallbacksAreReleasedSafely) {
    // Weak pointers watch both nodes without keeping them alive, so expired() tells whether they
    // were really released.
    std::weak_ptr<Node> self = node, sibling;
    NodePtr other = addNode(scene);
    sibling = other;
    other->runAction(MoveBy::create(1.f, {10, 0}));
    // With two actions on the sibling, one of them endless, the removal happens while both are
    // still running.
    other->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    auto after = Probe::create(1.f);
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) {
                                         // Removes a sibling with running actions, then itself.
                                         n->getParent()->getChildren().back()->removeFromParent();
                                         // Itself last: the line above finds the sibling through
                                         // the parent, which this node gives up here. The sibling
                                         // is back() because it was added after this node.
                                         n->removeFromParent();
                                     }),
                                     after));
    // The test's own pointers go before the frames run, or neither node could expire.
    node.reset();
    other.reset();
    // 0.1 s is 6 frames, so the callback fires in the last of these and the release is checked
    // straight after it.
    frames(1 + 6);
    EXPECT_TRUE(self.expired());
    EXPECT_TRUE(sibling.expired());
    // The removal stopped the sequence inside its own call-back: what follows never starts.
    EXPECT_EQ(after->starts, 0);
    frames(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTiming, WrappersOfNoActionCopyReverseAndRunAsNothing) {
    struct Case {
        const char* name;
        ActionPtr wrapper;
        // reversible says whether reverse() gives an action at all; endless, whether the wrapper
        // goes on running with nothing inside.
        bool reversible, endless;
    };
    const Case cases[] = {{"repeat", Repeat::create(nullptr, 3), true, false},
                          {"repeat forever", RepeatForever::create(nullptr), true, true},
                          {"ease", EaseBackOut::create(nullptr), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr n = addNode(scene);
        ActionPtr copy = c.wrapper->clone(), back = c.wrapper->reverse();
        ASSERT_TRUE(copy);
        EXPECT_EQ(back != nullptr, c.reversible);
        n->runAction(c.wrapper);
        n->runAction(copy);
        if (back) n->runAction(back);
        frames(3);
        // An endless wrapper leaves three running: itself, its copy and its reverse. The others
        // must finish within three frames, even a repeat with a count of 3.
        EXPECT_EQ(n->getNumberOfRunningActions(), c.endless ? 3u : 0u);
        EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    }
}

TEST_F(ActionTiming, StockActionsReachTheirEndValues) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        std::function<void(Node&)> check;
    };
    // Two cases open with a zero-length action that sets the start: scale 1.5, so that doubling
    // gives 3, and opacity 0, so that the fade-in has a way to go.
    const Case cases[] = {
        {"move to",
         [] {
             return MoveTo::create(0.5f, {40, -20});
         },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(40, -20)); }},
        {"jump by",
         [] {
             return JumpBy::create(0.5f, {30, 5}, 80, 3);
         },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(30, 5)); }},
        {"scale to", [] { return ScaleTo::create(0.5f, 2, 3); },
         [](Node& n) {
             EXPECT_EQ(n.getScaleX(), 2.f);
             EXPECT_EQ(n.getScaleY(), 3.f);
         }},
        {"scale by multiplies",
         [] { return Sequence::create(ScaleTo::create(0, 1.5f), ScaleBy::create(0.5f, 2)); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 3.f); }},
        {"fade out", [] { return FadeOut::create(0.5f); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"fade to", [] { return FadeTo::create(0.5f, 128); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"fade in", [] { return Sequence::create(FadeOut::create(0), FadeIn::create(0.5f)); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"hide", [] { return Hide::create(); }, [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"hide then show", [] { return Sequence::create(Hide::create(), Show::create()); },
         [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"place",
         [] {
             return Place::create({7, 8});
         },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7, 8)); }},
        {"reverse of move by",
         [] {
             return MoveBy::create(0.5f, {10, 10})->reverse();
         },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-10, -10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node per case starts from the defaults, so the relative actions end at their own
        // offsets.
        NodePtr n = addNode(scene);
        n->runAction(c.make());
        // Enough for the half-second actions to end exactly; the instant ones are done earlier.
        frames(1 + 30);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.check(*n);
    }
}

TEST_F(ActionTiming, JumpByHopsInParabolas) {
    node->runAction(JumpBy::create(1.f, {60, 0}, 50, 2));
    // Two hops in 60 frames take 30 each, so frame 15 is the top of the first, a quarter of the
    // way along: 60 / 4 = 15.
    frames(1 + 15);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3f);  // top of the first jump
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3f);
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);  // landed between the jumps
}

TEST_F(ActionTiming, ProgressAndFrameAnimationDriveTheirNodes) {
    auto bar = ProgressTimer::create(Sprite::create("bar.png"));
    scene->addChild(bar);
    bar->runAction(ProgressFromTo::create(1.f, 0, 100));
    auto sprite = Sprite::create("idle.png");
    scene->addChild(sprite);
    // Three pictures of 6 frames each fill 18 frames, after which the sprite is expected to show
    // the texture it had before.
    sprite->runAction(Animate::create({"a.png", "b.png", "c.png"}, 0.1f, true));
    std::vector<std::string> shown;
    for (int f = 0; f <= 30; ++f) {
        frames(1);
        // Notes a name only when it changes, so the list gives the order of pictures and not how
        // long they stayed.
        if (shown.empty() || shown.back() != sprite->textureName())
            shown.push_back(sprite->textureName());
        if (f == 30) {
            EXPECT_NEAR(bar->getPercentage(), 50.f, 1e-3f);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png", "c.png", "idle.png"}));
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
}

}  // namespace
}  // namespace enginetest
