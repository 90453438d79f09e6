// Saved pictures keep every pixel: whatever level the encoder compresses at, the file decodes
// to the very colours and alpha that were drawn.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/sdl/image_loader.h"
#include "platform/services/random.h"
#include "render/render_world.h"

namespace {

// Fills surfaces of four sizes with a repeatable mix of noise and gradients, saves each with the
// image loader's encoder and reads it back through the harness's loadPng(), which returns ARGB8888
// pixels. The surface stays the reference, so both sides are compared as whole 32-bit values,
// alpha included, and a pixel of alpha 0 must keep its colour too.
TEST(Pictures, SavedPixelsDecodeToTheSameColoursAndAlpha) {
    // Odd sizes, smooth runs (what compresses) and noise (what does not), every alpha.
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1, 1}, {3, 7}, {257, 130}, {768, 1024}};
    eng::Random random(5);
    // The process id keeps test processes running at once out of each other's folder.
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("glimmora-pictures-" + std::to_string(::getpid())))
                                   .string() +
                               "/";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        eng::sdl::SurfacePtr s(
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(s);
        for (int y = 0; y < c.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                    static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < c.width; ++x) {
                // Tiles of 16 pixels alternate like a chessboard: (0, 0) gives 0 + 0, noise; (16,
                // 0) gives 1 + 0, a gradient pixel of 0x10001040. The 1 x 1 and 3 x 7 images lie
                // inside the first tile and are pure noise.
                const bool noisy = (x / 16 + y / 16) % 2 == 0;
                row[x] = noisy ? static_cast<uint32_t>(random.next())
                               : (uint32_t(x & 0xff) << 24) | (uint32_t(y & 0xff) << 16) |
                                     (uint32_t((x + y) & 0xff) << 8) | 0x40u;
            }
        }
        const std::string path =
            folder + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        std::vector<std::string> notes;
        // An empty string is success; any other text is shown by the failed assertion.
        ASSERT_EQ(eng::sdl::savePng(s.get(), path, notes), "");
        const rendertest::Image back = rendertest::loadPng(path);
        ASSERT_EQ(back.width, c.width);
        ASSERT_EQ(back.height, c.height);
        int differing = 0;
        for (int y = 0; y < c.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < c.width; ++x) differing += back.at(x, y) != row[x];
        }
        EXPECT_EQ(differing, 0) << c.width << "x" << c.height;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
