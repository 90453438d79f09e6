// The launch sequence and the app's background/foreground callbacks.
#include "launch/game_app.h"

#include "app/game_state.h"
#include "app/language_id.h"
#include "app/saved_keys.h"
#include "app/scene_factories.h"
#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

// Prepares the app's shared state at launch, starts the first scene, and halts and resumes drawing
// and music as the app leaves and returns. The launch reads the director's frame size, so that
// must be set beforehand. Insets, design size, language and saved keys are settled before the
// splash scene is built, so scenes can read them from the start.
struct DeviceProfile {
    int windowWidth, windowHeight;  // pixels, compared exactly
    DeviceInsets insets;
};

// The phone windows that get an inset: landscape ones horizontally, portrait ones vertically.
constexpr DeviceProfile kDeviceProfiles[] = {
    {568, 320, {44, 0}}, {1136, 640, {44, 0}}, {1334, 750, {44, 0}}, {2208, 1242, {44, 0}},
    {320, 568, {0, 44}}, {640, 1136, {0, 44}}, {750, 1334, {0, 44}}, {1242, 2208, {0, 44}},
};

// Runs on a launch that finds kOnlyOneStatisticsScreen set, and clears that key so the next launch
// keeps the player's progress.
void resetProgress() {
    for (int level = 1; level <= kStarKeysToReset; ++level) save(kStarCount, level, 0);
    save(kEnableLevel, 1);
    save(kCoinCollect, 0);
    // The flush of the next write carries this one.
    saveWithoutFlush(kOnlyOneStatisticsScreen, false);
    // Has to stay after the unflushed write above; if that were lost, the next launch could wipe
    // the progress again.
    save(kSkipBtnTrue, 0);
}

}  // namespace

// Both sides must match exactly: 1136 x 640 gives {44, 0}, 640 x 1136 gives {0, 44}, and 1136 x
// 641 gives {0, 0}.
DeviceInsets deviceInsetsFor(int windowWidth, int windowHeight) {
    for (const DeviceProfile& p : kDeviceProfiles)
        if (p.windowWidth == windowWidth && p.windowHeight == windowHeight) return p.insets;
    return {0, 0};
}

GameApp::~GameApp() = default;

bool GameApp::applicationDidFinishLaunching() {
    eng::Engine& engine = eng::Engine::current();
    eng::Director& director = engine.director();

    GoogleAnalytics::setTrackerWithTrackingId(trackerId());

    const eng::Size frame = director.getFrameSize();
    const DeviceInsets insets =
        deviceInsetsFor(static_cast<int>(frame.width), static_cast<int>(frame.height));
    I5_Width = insets.width;
    I5_Height = insets.height;

    My_ScreenSize = kGameDesignSize;
    director.setDesignResolutionSize(kGameDesignSize);

    useLanguage(chosenLanguageID());
    demoClass::My_LanguageCodeIs(LanguageID);

    if (load(kOnlyOneStatisticsScreen)) resetProgress();

    save(kScaleRatio, 1.f);
    save(kAdGravityBottom, true);

    // Read after the possible reset, so a launch that resets starts from 0 and not from the old
    // coins.
    CountCoincollect = load(kCoinCollect);

    director.setDisplayStats(false);
    setAnimationInterval(1.0 / 60.0);

    eng::ScenePtr splash = scenes::splash();
    // Written again so that the ratio is 1 when the splash starts, whatever building it may have
    // saved.
    save(kScaleRatio, 1.f);
    director.runWithScene(splash);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    eng::Engine& engine = eng::Engine::current();
    engine.director().stopAnimation();
    engine.audio().pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    eng::Engine& engine = eng::Engine::current();
    engine.director().startAnimation();
    engine.audio().resumeBackgroundMusic();
}

}  // namespace glimmora
