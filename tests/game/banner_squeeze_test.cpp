// The ad banner's report squeezes the running scene about its top edge; touches follow it.
#include <functional>

#include "app/game_state.h"
#include "bridge/java_callbacks.h"
#include "game/game_harness.h"
#include "launch/native_entry.h"
#include "menus/main_screen.h"
#include "platform/director/transition.h"

namespace glimmora::test {
namespace {

class BannerSqueeze : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        launch(720, 1280);
    }
    eng::Scene* scene() { return director().getRunningScene(); }
    // Takes a window position, where y grows downwards, and returns the layer's own point, where y
    // grows upwards. A frame runs after each phase so the touch is handled before the point is
    // read.
    eng::Vec2 touchPointAt(eng::Vec2 window) {
        touch(eng::TouchPhase::Began, window);
        runFrames(1);
        touch(eng::TouchPhase::Ended, window);
        runFrames(1);
        return runningLayer()->touchPoint();
    }
};

TEST_F(BannerSqueeze, ReportAnimatesTheSceneToItsHeightAboutTheTop) {
    ScaleMyView("84");
    // The stored height is the reported number plus one: "84" gives 85, and so a ratio of 0.85.
    EXPECT_EQ(ScalePixels, 85.f);
    EXPECT_EQ(scene()->getAnchorPoint(), eng::Vec2(0.5f, 1.f));
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.85f);
    // After 15 frames the scale is still between the two heights; 16 more bring it to the exact
    // end value. Width is not scaled.
    runFrames(15);
    EXPECT_GT(scene()->getScaleY(), 0.85f);
    EXPECT_LT(scene()->getScaleY(), 1.f);
    runFrames(16);
    EXPECT_EQ(scene()->getScaleY(), 0.85f);
    EXPECT_EQ(scene()->getScaleX(), 1.f);
    // Stored on disk, for the Java side.
    store().reload();
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.85f);

    // The top edge stays; the bottom of the window is now below the scene.
    const eng::Vec2 top = touchPointAt({360, 0});
    // The layer is 1024 units high, so the window's top edge still maps to y 1024.
    EXPECT_NEAR(top.y, 1024.f, 1e-3);
    const eng::Vec2 bottom = touchPointAt({360, 1280});
    EXPECT_LT(bottom.y, 0.f);
    // Squeezed to 0.85, the window's height spans 1024 / 0.85, about 1204.7 layer units, so its
    // bottom lies near -180.7.
    EXPECT_NEAR(bottom.y, 1024.f - 1024.f / 0.85f, 0.05);
}

TEST_F(BannerSqueeze, SameReportDoesNothingAndANewOneAnimatesFromFullHeight) {
    ScaleMyView("84");
    runFrames(31);
    // A repeated report that wrote the ratio again would replace this 0.5 with 0.85.
    store().setFloatForKey("Scale_Ratio", 0.5f);  // marks whether the report writes again

    ScaleMyView("84");
    EXPECT_EQ(scene()->getScaleY(), 0.85f);
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.5f);

    ScaleMyView("89");
    // The new animation starts from 1, not from the 0.85 already reached, before it goes down to
    // 0.9.
    EXPECT_EQ(scene()->getScaleY(), 1.f);  // jumps to full height first
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.9f);
    runFrames(31);
    EXPECT_EQ(scene()->getScaleY(), 0.9f);
}

TEST_F(BannerSqueeze, NewReportDuringTheAnimationTakesOver) {
    ScaleMyView("84");
    runFrames(10);
    ScaleMyView("79");
    // A count of 1 shows that the second report replaced the running animation instead of adding
    // to it.
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 1u);
    runFrames(31);
    EXPECT_EQ(scene()->getScaleY(), 0.8f);
}

TEST_F(BannerSqueeze, BannerAtTheTopKeepsTheBottomEdge) {
    store().setBoolForKey("Ad_Gravity_Bottom", false);  // only the Java side stores this
    ScaleMyView("84");
    runFrames(31);
    EXPECT_EQ(scene()->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    // With the banner at the top the ratio is 0.01 smaller. The subtraction is written out because
    // the comparison is exact and 0.84f may round differently.
    EXPECT_EQ(scene()->getScaleY(), 0.85f - 0.01f);
    EXPECT_NEAR(touchPointAt({360, 1280}).y, 0.f, 1e-3);
}

TEST_F(BannerSqueeze, UnreadableReportsAreIgnoredWithALogLine) {
    // Covers empty text, non-digits, trailing characters, a gap between digits, values below and
    // above the accepted range, and one too large for a 32-bit integer.
    for (const char* text : {"", "abc", "84px", "8 4", "-5", "101", "99999999999"}) {
        // Taken anew for each text, so each must add exactly one log line.
        const size_t logs = events().logs.size();
        ScaleMyView(text);
        EXPECT_EQ(ScalePixels, 100.f) << '"' << text << '"';
        EXPECT_EQ(scene()->getScaleY(), 1.f) << '"' << text << '"';
        EXPECT_EQ(events().logs.size(), logs + 1) << '"' << text << '"';
    }
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 1.f);
    ScaleMyView(" 84\n");  // blanks around the number are fine
    EXPECT_EQ(ScalePixels, 85.f);
}

TEST_F(BannerSqueeze, ReportDuringOrJustBeforeASceneChangeSqueezesTheSceneThatIsShown) {
    struct Case {
        const char* name;
        std::function<void()> change;  // asks for the change the report arrives around
        int framesBefore;              // between the request and the report
    };
    // Wraps a scene maker so the scene is created when the change is requested. Creating it while
    // the table is built would put it before the relaunch.
    auto to = [this](auto make) { return [this, make] { director().replaceScene(make()); }; };
    const Case cases[] = {
        {"during a fade", to([] { return eng::TransitionFade::create(1.f, Main_screen::scene()); }),
         20},
        {"just after a fade was asked for",
         to([] { return eng::TransitionFade::create(1.f, Main_screen::scene()); }), 0},
        {"just after a replace was asked for", to([] { return Main_screen::scene(); }), 0},
        {"just after a push was asked for", [this] { director().pushScene(Main_screen::scene()); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh launch, or the squeeze left by the previous one could hide a
        // failure.
        relaunch(720, 1280);
        c.change();
        runFrames(c.framesBefore);
        ScaleMyView("84");
        EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.85f);
        // Long enough for both the scene change and the squeeze to finish, so the checks see the
        // final scene.
        runFrames(90);
        ASSERT_EQ(runningLayerClass(), "Main_screen");
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(scene()->getScaleY(), 0.85f);
        EXPECT_EQ(scene()->getAnchorPoint(), eng::Vec2(0.5f, 1.f));
    }
}

TEST_F(BannerSqueeze, ReportBeforeTheFirstSceneIsOnStageSqueezesIt) {
    stopEngine();  // a new process, launched by hand below
    startEngine();
    ASSERT_EQ(nativeLibraryLoad(nullptr), kJniVersion14);
    nativeSurfaceCreated(720, 1280);
    // Confirms that the report really arrives with no scene to act on; the squeeze must wait for
    // the first one.
    ASSERT_EQ(scene(), nullptr);
    ScaleMyView("84");
    runFrames(31);
    EXPECT_EQ(runningLayerClass(), "SplashActivity");
    EXPECT_EQ(scene()->getScaleY(), 0.85f);
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.85f);
}

TEST_F(BannerSqueeze, SceneShownLaterStartsUnsqueezed) {
    ScaleMyView("84");
    runFrames(31);
    director().replaceScene(Main_screen::scene());
    // The replacement takes effect in a frame, so one must run before the new scene is examined.
    runFrames(1);
    EXPECT_EQ(runningLayerClass(), "Main_screen");
    EXPECT_EQ(scene()->getScaleY(), 1.f);
}

}  // namespace
}  // namespace glimmora::test
