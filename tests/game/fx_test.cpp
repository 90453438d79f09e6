// The custom actions, the hint hand and the particle bursts, run inside a launched game on the
// frame clock and checked by what a player would see and hear (node state, sound log).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/game_state.h"
#include "fx/hint_animation.h"
#include "fx/particle_setup.h"
#include "fx/sound_action.h"
#include "fx/zorder_change.h"
#include "game/game_harness.h"
#include "platform/actions/actions.h"
#include "platform/director/transition.h"
#include "platform/particles/particle_system.h"

namespace glimmora::test {
namespace {

// Actions and timers advance once per frame, so the time checks below allow one or two of these as
// tolerance.
constexpr double kFrame = 1.0 / 60.0;

// Launches the real game and lays a plain layer over the running scene at z 50. Each test hangs
// its own nodes there, runs a number of frames and then reads the node state or the sound log.
class FxTest : public GameHarness {
  protected:
    void SetUp() override {
        // Must come before launch(): it makes the writable folder that the engine is started on.
        GameHarness::SetUp();
        launch();
        host_ = eng::Layer::create();
        director().getRunningScene()->addChild(host_, 50);
        runFrames(1);
    }

    double now() { return director().getTotalTime(); }

    // Returns copies in log order, so back() is the latest such event and the result stays usable
    // while further frames add to the log. The log also holds the launch's own events.
    std::vector<eng::SoundEvent> sounds(const std::string& op) const {
        std::vector<eng::SoundEvent> out;
        for (const auto& e : engine_->events().sounds)
            if (e.op == op) out.push_back(e);
        return out;
    }

    eng::LayerPtr host_;
};

// ---- SoundAction ----

TEST_F(FxTest, SoundActionPlaysForItsStepThenTheSequenceMovesOnAndCutsIt) {
    auto node = eng::Node::create();
    host_->addChild(node);
    // Stays negative if the callback does not run, which the ASSERT_GE below catches before the
    // time is compared.
    double calledAt = -1;
    const double start = now();
    // The callback sits behind the sound in the sequence, so the moment it runs marks the end of
    // the sound's step.
    node->runAction(eng::Sequence::create(SoundAction::create("Line.mp3", 1.69f),
                                          eng::CallFunc::create([&] { calledAt = now(); })));
    // 130 frames are about 2.17 s, enough for the 1.69 s step, which ends near frame 101.
    runFrames(130);

    auto played = sounds("effect");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().file, "Line.mp3");
    EXPECT_FALSE(played.back().loop);
    EXPECT_NEAR(played.back().t, start, kFrame);

    ASSERT_GE(calledAt, 0);
    EXPECT_NEAR(calledAt - start, 1.69, 2 * kFrame);

    auto stopped = sounds("stop-effect");
    ASSERT_EQ(stopped.size(), 1u);
    // The ids must match: the stop has to hit this very play and not another effect.
    EXPECT_EQ(stopped[0].id, played.back().id);
    EXPECT_NEAR(stopped[0].t, calledAt, kFrame);
}

TEST_F(FxTest, StoppingTheNodesActionsSilencesARunningSoundAtOnce) {
    auto node = eng::Node::create();
    host_->addChild(node);
    // The test keeps its own pointer to the action, so the id can still be read after the node has
    // let go of it.
    auto action = SoundAction::create("Long line.mp3", 3.54f);
    node->runAction(action);
    // Half a second into a 3.54 s sound, so a stop logged by now would be premature.
    runFrames(30);
    ASSERT_TRUE(sounds("stop-effect").empty());

    node->stopAllActions();
    // No frame runs between stopAllActions() and this read, so the stop has to happen inside that
    // call.
    auto stopped = sounds("stop-effect");
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].id, sounds("effect").back().id);
    EXPECT_EQ(action->getID(), 0u) << "the effect id is spent once stopped";
    // Five seconds go well past the sound's natural end at 3.54 s, where a second stop would show
    // up.
    runFrames(300);
    EXPECT_EQ(sounds("stop-effect").size(), 1u) << "the stop hook runs once";
}

TEST_F(FxTest, SoundActionCopiesKeepFileAndDuration) {
    auto action = SoundAction::create("Tap Button.mp3", 0.39f);
    ASSERT_NE(action, nullptr);
    // Playing backwards has no meaning for a sound, so reverse() is held to the same result as
    // clone(): a separate SoundAction with the same file and duration.
    for (const eng::ActionPtr& copy : {action->clone(), action->reverse()}) {
        auto* sound = dynamic_cast<SoundAction*>(copy.get());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getFileName(), "Tap Button.mp3");
        EXPECT_FLOAT_EQ(sound->getDuration(), 0.39f);
        EXPECT_NE(copy.get(), action.get());
    }
}

// ---- ZorderChange ----

TEST_F(FxTest, ZorderChangeReordersExactlyBetweenTwoMoves) {
    auto mover = eng::Sprite::create();
    auto other = eng::Sprite::create();
    host_->addChild(mover, 0);
    host_->addChild(other, 2);
    // The children are kept in z order, so the front one is the lowest. The mover starts there
    // with 0 against 2 and has to leave the front once it gets 5.
    auto firstOf = [&] { return host_->getChildren().front().get(); };

    mover->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, {100, 0}),
                                           ZorderChange::create(5),
                                           eng::MoveBy::create(0.5f, {0, 100})));
    // 29 frames are 0.483 s, just short of the first move's 0.5 s.
    runFrames(29);
    EXPECT_EQ(firstOf(), mover.get()) << "still under the other sprite during the first move";
    EXPECT_EQ(mover->getZOrder(), 0);

    runFrames(2);  // the first move ends in this window
    EXPECT_EQ(mover->getZOrder(), 5);
    EXPECT_EQ(firstOf(), other.get());
    EXPECT_NEAR(mover->getPositionX(), 100, 0.01);
    // The second move climbs 200 units a second, about 3.3 per frame, so a value under 10 means at
    // most three frames of it have passed.
    EXPECT_LT(mover->getPositionY(), 10) << "the second move has only just begun";
}

// ---- HintAnimation ----

class HintTest : public FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        hint_ = HintAnimation::create();
        ASSERT_NE(hint_, nullptr);
        host_->addChild(hint_, 10);
        runFrames(1);
    }
    eng::Sprite& hand() { return *hint_->hand(); }
    // Both properties count because the hand is hidden in two ways: by opacity 0 when parked and
    // by visibility between two slides.
    bool handShows() { return hand().isVisible() && hand().getOpacity() == 255; }

    std::shared_ptr<HintAnimation> hint_;
};

TEST_F(HintTest, StartsParkedAndTransparent) {
    EXPECT_EQ(hand().textureName(), "Indication_Hand.png");
    EXPECT_EQ(hand().getOpacity(), 0);
    // This first parking place is far out in x, while HideHint() later parks the hand at x 10000
    // and y 100000.
    EXPECT_GT(hand().getPositionX(), 100000);
}

TEST_F(HintTest, HandSlidesHidesAndComesBackForever) {
    // The arguments start with the delay, the start point, the end point and the repeat count. The
    // hand is placed 50 to the right of the given x, so it slides from (150, 200) to (350, 400).
    // Minus one as unsigned is the largest count, which stands for an endless loop here.
    hint_->OneWayHintAnimation(0, 100, 200, 300, 400, static_cast<unsigned>(-1), 1);
    runFrames(1);
    EXPECT_TRUE(handShows());
    EXPECT_NEAR(hand().getPositionX(), 150, 0.5);
    EXPECT_NEAR(hand().getPositionY(), 200, 0.5);

    runFrames(29);  // half way
    // The slide covers 200 units in 60 frames, about 3.3 per frame, so a tolerance of 4 forgives
    // one frame of shift.
    EXPECT_NEAR(hand().getPositionX(), 250, 4);
    EXPECT_NEAR(hand().getPositionY(), 300, 4);

    runFrames(31);  // the slide is over: hidden, back at the start
    EXPECT_FALSE(hand().isVisible());
    EXPECT_NEAR(hand().getPositionX(), 150, 0.5);

    runFrames(12);  // 0.2 s later it shows again
    EXPECT_TRUE(handShows());
    EXPECT_NEAR(hand().getPositionY(), 200, 0.5);

    // Many loops later it is still going.
    runFrames(60 * 12 * 5);
    // One loop is 60 frames of slide and 12 hidden, so these 3600 frames are 50 loops. The range
    // check would catch a start point that drifts from loop to loop.
    EXPECT_GE(hand().getNumberOfRunningActions(), 1u);
    EXPECT_GE(hand().getPositionX(), 150 - 0.5);
    EXPECT_LE(hand().getPositionX(), 350 + 0.5);
}

TEST_F(HintTest, DelayKeepsTheHandAwayUntilItEnds) {
    hint_->OneWayHintAnimation(1.5f, 100, 200, 300, 400, 3, 1);
    // The delay of 1.5 s is 90 frames: 80 frames end before it, and the 12 that follow pass it.
    runFrames(80);
    EXPECT_FALSE(hand().isVisible() && hand().getOpacity() == 255);
    runFrames(12);
    EXPECT_TRUE(handShows());
}

TEST_F(HintTest, FiniteRepeatsEndTheLoop) {
    hint_->OneWayHintAnimation(0, 100, 200, 300, 400, 2, 1);
    // Two loops of 72 frames, and 10 more as slack for the last action to be removed.
    runFrames(2 * 72 + 10);
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(hand().isVisible()) << "each run ends by showing the hand at the start";
    EXPECT_NEAR(hand().getPositionX(), 150, 0.5);
}

TEST_F(HintTest, HideHintStopsAMidSlideAndALaterHintShowsAgain) {
    hint_->OneWayHintAnimation(0, 100, 200, 300, 400, static_cast<unsigned>(-1), 1);
    runFrames(20);
    hint_->HideHint();
    // Read without running a frame: HideHint() has to stop and park the hand by itself.
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand().getOpacity(), 0);
    const eng::Vec2 parked = hand().getPosition();
    EXPECT_EQ(parked, eng::Vec2(10000, 100000));
    // Longer than one loop of 72 frames, so an action that survived would have moved or shown the
    // hand.
    runFrames(120);
    EXPECT_EQ(hand().getPosition(), parked);
    EXPECT_EQ(hand().getOpacity(), 0);

    hint_->OneWayHintAnimation(0, 10, 20, 30, 40, static_cast<unsigned>(-1), 2);
    runFrames(1);
    EXPECT_TRUE(handShows());
    // The given x of 10 plus the same shift of 50. The new points have to replace those of the
    // hint that was hidden.
    EXPECT_NEAR(hand().getPositionX(), 60, 0.5);
    EXPECT_EQ(hand().getRotation(), 0.f);
}

// ---- ParticleSetup ----

class BurstTest : public FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        bursts_ = ParticleSetup::create();
        ASSERT_NE(bursts_, nullptr);
        host_->addChild(bursts_, 100);
        runFrames(1);
    }
    // Finds the bursts among the layer's children afresh at each call. The pointers are not owning
    // and a finished burst is removed, so do not hold them across frames that may end it.
    std::vector<eng::ParticleSystem*> systems() {
        std::vector<eng::ParticleSystem*> out;
        for (const auto& child : bursts_->getChildren())
            if (auto* ps = dynamic_cast<eng::ParticleSystem*>(child.get())) out.push_back(ps);
        return out;
    }
    std::shared_ptr<ParticleSetup> bursts_;
};

TEST_F(BurstTest, TwoRequestsGiveOneBurstOfTheSecondKindAtTheSecondPoint) {
    const double start = now();
    // This call starts the clock. The second one, 0.1 s later, changes the kind and the place but
    // not the due time, so the burst comes at 0.5 s and not at 0.6 s.
    bursts_->ResetParticle(false, {100, 100}, 0.5f);
    runFrames(6);
    bursts_->ResetParticle(true, {300, 700}, 0.5f);
    runFrames(24);  // 0.5 s after the first call
    runFrames(1);
    ASSERT_EQ(systems().size(), 1u);
    auto* burst = systems()[0];
    EXPECT_EQ(burst->getPosition(), eng::Vec2(300, 700));
    EXPECT_EQ(burst->getZOrder(), 10000);
    EXPECT_EQ(burst->getPositionType(), eng::ParticleSystem::PositionType::Grouped);

    auto played = sounds("effect");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, "PARTICLE.mp3");
    EXPECT_NEAR(played[0].t - start, 0.5, 2 * kFrame);

    // Runs well past 0.6 s, when a timer of the second request would have fired.
    runFrames(60);
    EXPECT_EQ(sounds("effect").size(), 1u) << "the second request never fires on its own";

    bursts_->ResetParticle(false, {50, 60}, 0.1f);  // after the burst, a call schedules anew
    runFrames(8);
    EXPECT_EQ(sounds("effect").size(), 2u);
    ASSERT_FALSE(systems().empty());
    // The earlier burst may still be in the layer, so the new one is looked up at the end of the
    // list.
    EXPECT_EQ(systems().back()->getPosition(), eng::Vec2(50, 60));
}

// A burst stays in the layer while it emits or a particle lives, and leaves once it is over.
TEST_F(BurstTest, FinishedBurstsLeaveTheLayer) {
    for (const bool phase : {false, true}) {
        SCOPED_TRACE(phase ? "phase burst" : "tool burst");
        bursts_->ResetParticle(phase, {200, 300}, 0);
        runFrames(2);
        ASSERT_EQ(systems().size(), 1u);
        // A weak pointer tells whether the burst was really destroyed. Being gone from the child
        // list alone would not show a reference left elsewhere.
        std::weak_ptr<eng::Node> burst = systems()[0]->shared_from_this();
        const float emits = systems()[0]->getDuration();
        runFrames(static_cast<int>(emits * 60));
        EXPECT_EQ(systems().size(), 1u) << "still emitting";
        // overFor counts the frames in a row in which the burst neither emits nor has a living
        // particle. Up to two are accepted before the layer must have dropped it.
        int frames = 0, overFor = 0;
        while (!systems().empty() && frames < 600) {
            const bool over = !systems()[0]->isActive() && systems()[0]->getParticleCount() == 0;
            overFor = over ? overFor + 1 : 0;
            EXPECT_LE(overFor, 2) << "over, yet kept";
            runFrames(1);
            ++frames;
        }
        EXPECT_TRUE(systems().empty()) << "still there after 10 s";
        EXPECT_TRUE(burst.expired());
    }
}

TEST_F(BurstTest, ToolBurstsEndAtARandomWholeSizeAndAreChildrenOfTheLayer) {
    for (int i = 0; i < 12; ++i) {
        bursts_->ResetParticle(false, {float(10 * i), 20}, 0);
        // Each burst has to fire before the next request, or the two would merge into one as in
        // the test with two requests.
        runFrames(2);
    }
    auto all = systems();
    ASSERT_EQ(all.size(), 12u);
    std::vector<float> sizes;
    for (auto* ps : all) {
        const float end = ps->getEndSize();
        EXPECT_GE(end, 10.f);
        EXPECT_LE(end, 15.f);
        EXPECT_EQ(end, std::floor(end));
        EXPECT_EQ(ps->getPositionType(), eng::ParticleSystem::PositionType::Free);
        sizes.push_back(end);
    }
    // std::unique only drops equal neighbours, so the sizes must be sorted for the count of
    // different ones to be right.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_GT(std::unique(sizes.begin(), sizes.end()) - sizes.begin(), 1) << "sizes vary";
    for (const auto& e : sounds("effect")) EXPECT_EQ(e.file, "PARTICLE 1.mp3");
}

TEST_F(BurstTest, WithEffectsOffBurstsShowButAreSilent) {
    // The setting and the mixer volume are both turned off. The effect is still expected in the
    // log once, at volume 0, so silence comes from the volume and not from a skipped play.
    sfx = 0;
    engine().audio().setEffectsVolume(0.f);
    bursts_->ResetParticle(true, {384, 512}, 0.2f);
    runFrames(14);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_TRUE(systems()[0]->isShown());
    if (!systems()[0]->isEmpty()) {
        EXPECT_TRUE(systems()[0]->isActive());
    }
    auto played = sounds("effect");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].volume, 0.f);
}

// A scene being left plays on through its fade: a burst due within the fade fires in it, one
// due after the fade's end never does, nor one of a scene replaced at once.
TEST_F(BurstTest, APendingBurstFiresOnlyWhileItsSceneIsShown) {
    struct Case {
        const char* name;
        float fade;   // seconds; 0: replaced at once
        float delay;  // of the burst, from the replace
        bool fires;
    };
    const Case cases[] = {
        {"replaced at once", 0.f, 0.5f, false},
        {"due within the fade", 1.f, 0.5f, true},
        {"due after the fade", 1.f, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own with the burst layer, shown at once.
        auto scene = eng::Scene::create();
        auto bursts = ParticleSetup::create();
        scene->addChild(bursts, 100);
        director().replaceScene(scene);
        runFrames(1);
        ASSERT_EQ(director().getRunningScene(), scene.get());
        // The log runs on through all three cases, so each one compares against the count at its
        // own start.
        const size_t before = sounds("effect").size();

        const double asked = now();
        // Asked before the scene is replaced, with no frame in between, so the delay and the fade
        // count from the same moment.
        bursts->ResetParticle(false, {1, 2}, c.delay);
        if (c.fade > 0)
            director().replaceScene(eng::TransitionFade::create(c.fade, eng::Scene::create()));
        else
            director().replaceScene(eng::Scene::create());
        // The test gives up its own references here. From then on the layer lives only as long as
        // the game holds it, which the expired() check relies on.
        std::weak_ptr<ParticleSetup> gone = bursts;
        bursts.reset();
        scene.reset();
        // 2.5 s is past both the 1 s fade and the longest delay of 1.5 s, so a burst that wrongly
        // survived would have been heard.
        runFrames(150);
        EXPECT_TRUE(gone.expired());
        const auto played = sounds("effect");
        ASSERT_EQ(played.size(), before + (c.fires ? 1 : 0));
        if (c.fires) {
            EXPECT_EQ(played.back().file, "PARTICLE 1.mp3");
            EXPECT_NEAR(played.back().t - asked, c.delay, 2 * kFrame);
        }
    }
}

}  // namespace
}  // namespace glimmora::test
