// The splash: its layout, the play button (only where the touch ends counts) and the back key.
#include "app/game_state.h"
#include "game/game_harness.h"

namespace glimmora::test {
namespace {

// Drives the splash screen with injected touches and key presses, then checks which layer runs and
// which sounds and Java calls were recorded. The fixture launches the game before each test and
// keeps the play button's sprite, from which the tests work out the window points to touch. A
// scene change shows only after frames have run, so the tests run frames between the input and the
// check of the layer.
class Splash : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        launch(720, 1280);
        play_ = findSprite("play_portrait.png");
        // A fatal failure in SetUp keeps the test body from running, so the tests use play_
        // without a null check.
        ASSERT_NE(play_, nullptr);
        ASSERT_GT(play_->getBoundingBox().size.width, 0.f);
    }
    eng::Sprite* play_ = nullptr;
};

TEST_F(Splash, ShowsThePictureAndThePlayButton) {
    EXPECT_EQ(runningLayerClass(), "SplashActivity");
    const eng::Sprite* picture = findSprite("splash_quillfen_portarit.png");
    ASSERT_NE(picture, nullptr);
    // This is the centre of a 768 by 1024 space, not of the 720 by 1280 window launched in SetUp.
    EXPECT_EQ(picture->getPosition(), eng::Vec2(384, 512));
    EXPECT_EQ(picture->getScaleX(), 1.f);
    EXPECT_EQ(picture->getScaleY(), 1.f);
    EXPECT_EQ(play_->getPosition(), eng::Vec2(398, 177));
    EXPECT_EQ(play_->getScaleX(), 1.f);
    EXPECT_EQ(play_->getScaleY(), 1.f);
    EXPECT_TRUE(runningLayer()->isTouchEnabled());
    EXPECT_TRUE(runningLayer()->isKeypadEnabled());
}

// In each case listed below opensMainScreen equals endOnPlay, whatever beginOnPlay is.
struct TapCase {
    const char* name;
    bool beginOnPlay;
    bool endOnPlay;
    bool opensMainScreen;
};

class SplashTap : public Splash, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SplashTap, OnlyTheEndOfTheTouchCounts) {
    const TapCase c = GetParam();
    const eng::Vec2 on = windowPointOf(play_, 0.5f, 0.5f);
    const eng::Vec2 off = windowPointOf(play_, 0.5f, 3.0f);  // well above the button
    touch(eng::TouchPhase::Began, c.beginOnPlay ? on : off);
    runFrames(1);
    // The move goes to the halfway point in all cases, so even OnThenOn leaves the middle of the
    // button and comes back.
    touch(eng::TouchPhase::Moved, {(on.x + off.x) / 2, (on.y + off.y) / 2});
    runFrames(1);
    touch(eng::TouchPhase::Ended, c.endOnPlay ? on : off);
    runFrames(2);  // the replacement takes effect at the start of the next frame

    EXPECT_EQ(runningLayerClass(), c.opensMainScreen ? "Main_screen" : "SplashActivity");
    bool clickPlayed = false;
    for (const eng::SoundEvent& e : events().sounds)
        clickPlayed |= e.op == "effect" && e.file == "Other button.mp3";
    EXPECT_EQ(clickPlayed, c.opensMainScreen);
}

INSTANTIATE_TEST_SUITE_P(Taps, SplashTap,
                         ::testing::Values(TapCase{"OutsideThenOn", false, true, true},
                                           TapCase{"OnThenOn", true, true, true},
                                           TapCase{"OnThenOutside", true, false, false},
                                           TapCase{"Outside", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Splash, ButtonEdgeCountsAsAHit) {
    tapWindow(windowPointOf(play_, 1.f, 0.f));
    runFrames(1);
    EXPECT_EQ(runningLayerClass(), "Main_screen");
}

TEST_F(Splash, SecondTapWhileLeavingDoesNotOpenTwice) {
    const eng::Vec2 on = windowPointOf(play_, 0.5f, 0.5f);
    // No frame runs between the two taps, so the second one arrives while the splash is still
    // being replaced.
    touch(eng::TouchPhase::Began, on);
    touch(eng::TouchPhase::Ended, on);
    touch(eng::TouchPhase::Began, on);
    touch(eng::TouchPhase::Ended, on);
    runFrames(3);
    EXPECT_EQ(runningLayerClass(), "Main_screen");
    int clicks = 0;
    for (const eng::SoundEvent& e : events().sounds) clicks += e.file == "Other button.mp3";
    EXPECT_EQ(clicks, 1);
}

TEST_F(Splash, BackKeyHandsOverToTheExitFlow) {
    const eng::Scene* scene = director().getRunningScene();
    pressBack();
    ASSERT_FALSE(events().java.empty());
    // Only the latest Java call is examined. The reference is last read before runFrames, which
    // could record more events.
    const eng::JavaCallEvent& exit = events().java.back();
    EXPECT_EQ(exit.method, "getInstance");
    EXPECT_EQ(exit.signature, "()V");
    EXPECT_EQ(exit.arg, std::nullopt);
    ASSERT_FALSE(events().sounds.empty());
    EXPECT_EQ(events().sounds.back().op, "stop-all-effects");
    // Equal times pass, as both events may fall at the same moment; the sounds just must not stop
    // after the call.
    EXPECT_LE(events().sounds.back().t, exit.t);
    runFrames(2);
    EXPECT_EQ(director().getRunningScene(), scene);
}

}  // namespace
}  // namespace glimmora::test
