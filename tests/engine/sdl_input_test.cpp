// The desktop window's tilt: arrow keys and a stick become accelerometer samples, one per frame
// while a tilt is held (as a phone's sensor keeps reporting), one sample of rest on release.
// SDL's event queue only, no window: the events are pushed as the window system would.
#include "platform/input/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace eng;

class SdlTilt : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        scene = startScene();
        layer = CountingLayer::create(false);
        layer->setAccelerometerEnabled(true);
        scene->addChild(layer);
        pump = std::make_unique<sdl::InputPump>(*engine_, sdl::InputHooks{});
    }
    void TearDown() override {
        pump.reset();
        SDL_Quit();
        EngineFixture::TearDown();
    }

    void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = sym;
        ev.key.repeat = repeat ? 1 : 0;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    void stick(Uint8 axis, Sint16 value) {
        SDL_Event ev{};
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.axis = axis;
        ev.caxis.value = value;
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    // What the desktop loop does for a frame: events, the sensor sample, the frame.
    void frame() {
        pump->pump(0);
        pump->sampleTilt();
        frames(1);
    }

    ScenePtr scene;
    std::shared_ptr<CountingLayer> layer;
    std::unique_ptr<sdl::InputPump> pump;
};

TEST_F(SdlTilt, TheWindowSaysItTiltsByKeys) {
    EXPECT_TRUE(engine_->platform().tiltsByKeys());
}

TEST_F(SdlTilt, AHeldArrowTiltsEveryFrameUntilItIsReleased) {
    frame();
    EXPECT_TRUE(layer->accel.empty()) << "no tilt, no samples";

    key(SDL_KEYDOWN, SDLK_LEFT);
    for (int i = 0; i < 3; ++i) frame();
    key(SDL_KEYDOWN, SDLK_LEFT, true);  // the keyboard's auto-repeat adds nothing
    frame();
    ASSERT_EQ(layer->accel.size(), 4u);
    for (const Acceleration& a : layer->accel) {
        EXPECT_DOUBLE_EQ(a.x, -0.5);
        EXPECT_DOUBLE_EQ(a.y, 0.0);
        EXPECT_LT(a.z, 0.0);  // face up: gravity into the screen
    }

    key(SDL_KEYUP, SDLK_LEFT);
    frame();
    ASSERT_EQ(layer->accel.size(), 5u);
    EXPECT_DOUBLE_EQ(layer->accel.back().x, 0.0);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(layer->accel.size(), 5u) << "at rest nothing more is sent";
}

TEST_F(SdlTilt, ArrowsCombineAndAPressAndReleaseInOneFrameStillSendsRest) {
    key(SDL_KEYDOWN, SDLK_RIGHT);
    key(SDL_KEYDOWN, SDLK_UP);
    frame();
    ASSERT_EQ(layer->accel.size(), 1u);
    EXPECT_DOUBLE_EQ(layer->accel[0].x, 0.5);
    EXPECT_DOUBLE_EQ(layer->accel[0].y, 0.5);

    key(SDL_KEYUP, SDLK_RIGHT);
    key(SDL_KEYUP, SDLK_UP);
    key(SDL_KEYDOWN, SDLK_DOWN);
    key(SDL_KEYUP, SDLK_DOWN);
    frame();
    ASSERT_EQ(layer->accel.size(), 2u);
    EXPECT_DOUBLE_EQ(layer->accel[1].x, 0.0);
    EXPECT_DOUBLE_EQ(layer->accel[1].y, 0.0);
}

TEST_F(SdlTilt, TheLeftStickTiltsInProportionPastASmallDeadZone) {
    struct Case {
        const char* name;
        Uint8 axis;
        Sint16 value;
        double x, y;  // g, every frame while it is held
    };
    const Case cases[] = {
        {"half right", SDL_CONTROLLER_AXIS_LEFTX, 16384, 0.5, 0},
        {"full left", SDL_CONTROLLER_AXIS_LEFTX, -32768, -1, 0},
        {"half up (negative on the stick)", SDL_CONTROLLER_AXIS_LEFTY, -16384, 0, 0.5},
        {"a touch right, in the dead zone", SDL_CONTROLLER_AXIS_LEFTX, 3000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->accel.clear();
        stick(c.axis, c.value);
        frame();
        frame();
        const bool held = c.x != 0 || c.y != 0;
        // At rest the move sends one sample of rest and nothing more.
        ASSERT_EQ(layer->accel.size(), held ? 2u : 1u);
        for (const Acceleration& a : layer->accel) {
            EXPECT_NEAR(a.x, c.x, 1e-4);
            EXPECT_NEAR(a.y, c.y, 1e-4);
        }
        stick(c.axis, 0);
        frame();
    }
}

TEST_F(SdlTilt, APadUnpluggedWithItsStickPushedLeavesTheDeviceAtRest) {
    stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    frame();
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERDEVICEREMOVED;
    ev.cdevice.which = 0;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    frame();
    ASSERT_EQ(layer->accel.size(), 2u);
    EXPECT_DOUBLE_EQ(layer->accel.back().x, 0.0);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(layer->accel.size(), 2u) << "no tilt left over";
}

}  // namespace
}  // namespace enginetest
