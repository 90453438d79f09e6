// Golden-image tests of the drawing path: the golden scene (every node kind and transform the
// game uses) drawn by the software renderer exactly as the driver's screenshot draws it, and
// by a window renderer, compared with a committed PNG. GLIMMORA_UPDATE_GOLDEN=1 rewrites the
// golden image instead (look at it before committing).
#include "render/golden_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/sdl/sdl_renderer.h"
#include "render/render_world.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using rendertest::Image;
using rendertest::RenderWorld;

Image drawGoldenScene(RenderWorld& world) {
    world.show(rendertest::buildGoldenScene());
    world.frames(60);
    return world.screenshot("scene.png");
}

TEST(GoldenScene, SoftwareRendererDrawsTheGoldenImage) {
    RenderWorld world;
    const Image shot = drawGoldenScene(world);
    ASSERT_TRUE(shot.valid());
    ASSERT_EQ(shot.width, 768);
    ASSERT_EQ(shot.height, 1024);
    const std::string golden = rendertest::goldenScenePath();
    const char* update = std::getenv("GLIMMORA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(rendertest::savePng(shot, golden));
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    // Same machine kind, same fonts: only rounding may differ, on very few pixels.
    rendertest::expectLooksLike(shot, rendertest::loadPng(golden), 40, 0.001, "software");
}

// A hidden window on SDL's off-screen video driver: the window renderer (OpenGL where the
// system has it) draws what the software renderer draws, up to filtering and edge rounding.
class WindowRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The system's OpenGL driver keeps allocations of its own for good; they are not ours.
        __lsan_disable();
#endif
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        video_ = true;
        window_ = SDL_CreateWindow("golden", 0, 0, 768, 1024, SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    SDL_Window* window_ = nullptr;
    bool video_ = false;
};

TEST_F(WindowRendererTest, DrawsLikeTheSoftwareRenderer) {
    std::unique_ptr<eng::Renderer> renderer = eng::sdl::makeWindowRenderer(window_);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->canDrawOffscreen());
    Image shot;
    {
        RenderWorld world({768, 1024}, std::move(renderer));
        shot = drawGoldenScene(world);  // frames drawn and presented on the way
    }
    ASSERT_TRUE(shot.valid());
    rendertest::expectLooksLike(shot, rendertest::loadPng(rendertest::goldenScenePath()), 48, 0.02,
                                "window");
}

}  // namespace
