// The render test harness.
#include "render/render_world.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/render/sdl/screenshot.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/ttf_text_measurer.h"

namespace rendertest {

// Runs an engine for the render tests and compares the pictures it draws. RenderWorld gives the
// engine a temporary folder; show() starts a scene, frames() steps it, and screenshot() saves a
// PNG there and loads it back. Pictures travel as Image, rows of ARGB8888 pixels without padding,
// which loadPng() gives back empty on failure. expectLooksLike() judges two of them by compare()
// and writes the shot and a diffImage() to disk when too many pixels are off.
Image loadPng(const std::string& path) {
    Image out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) return out;
    out.width = argb->w, out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<size_t>(y) * out.width);
    }
    SDL_FreeSurface(argb);
    return out;
}

bool savePng(const Image& image, const std::string& path) {
    // SDL wants writable pixels and does not copy them, so this copy must outlive the surface.
    std::vector<uint32_t> copy = image.pixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Alpha is dropped: 0xff5aa0ff gives 90, 160, 255.
Rgb rgbOf(uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

namespace {

// The largest difference of the four channels, alpha included: 0xff102030 and 0xff142020 differ by
// 4 in red and 16 in blue, so the result is 16.
int channelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d =
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        worst = std::max(worst, d);
    }
    return worst;
}

}  // namespace

ImageDiff compare(const Image& a, const Image& b, int channelLimit) {
    ImageDiff d;
    // An image that is not valid stops here, before the division by its pixel count.
    d.sameSize = a.valid() && a.width == b.width && a.height == b.height;
    if (!d.sameSize) return d;
    size_t over = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int c = channelDiff(a.pixels[i], b.pixels[i]);
        d.maxChannel = std::max(d.maxChannel, c);
        // A difference equal to the limit still passes.
        if (c > channelLimit) ++over;
    }
    d.fractionOver = static_cast<double>(over) / static_cast<double>(a.pixels.size());
    return d;
}

Image diffImage(const Image& a, const Image& b) {
    Image out;
    if (a.width != b.width || a.height != b.height) return out;
    out = a;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int c = channelDiff(a.pixels[i], b.pixels[i]);
        // Red shows even differences under the limit: 1 gives 64 + 4 = 68, and from 48 on it stays
        // at 255.
        out.pixels[i] = c == 0
                            ? 0xff000000u
                            : 0xff000000u | static_cast<uint32_t>(std::min(255, 64 + c * 4)) << 16;
    }
    return out;
}

void expectLooksLike(const Image& shot, const Image& golden, int channelLimit, double maxFraction,
                     const std::string& tag) {
    ASSERT_TRUE(golden.valid()) << "no golden image";
    const ImageDiff d = compare(shot, golden, channelLimit);
    ASSERT_TRUE(d.sameSize);
    ::testing::Test::RecordProperty(tag + "_differing_percent",
                                    std::to_string(d.fractionOver * 100));
    // Only the share counts, not the largest difference: with 0.001 of 768 * 1024 pixels, 786 may
    // be over the limit and 787 fail.
    if (d.fractionOver <= maxFraction) return;
    const std::string out = std::string(GLIMMORA_BUILD_DIR) + "render-failures/";
    std::filesystem::create_directories(out);
    savePng(shot, out + tag + "-actual.png");
    savePng(diffImage(shot, golden), out + tag + "-diff.png");
    ADD_FAILURE() << tag << ": " << d.fractionOver * 100
                  << " % of the pixels differ from the golden image (max channel difference "
                  << d.maxChannel << "); see " << out;
}

RenderWorld::RenderWorld(eng::Size window, std::unique_ptr<eng::Renderer> renderer) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glimmora-render-XXXXXX").string();
    // mkdtemp() writes the real name over the X's in tmpl. On failure writable_ stays empty, which
    // the destructor checks before deleting.
    if (::mkdtemp(tmpl.data())) writable_ = tmpl + "/";
    EXPECT_FALSE(writable_.empty()) << "cannot make a temporary folder";
    eng::EngineOptions options;
    options.assetRoot = GLIMMORA_TEST_FIXTURES;
    options.writablePath = writable_;
    options.quietLog = true;
    eng::EngineBackends backends;
    backends.renderer = renderer ? std::move(renderer) : eng::sdl::makeSoftwareRenderer(window);
    backends.text = eng::sdl::makeTextMeasurer();
    engine_ = std::make_unique<eng::Engine>(options, std::move(backends));
    engine_->director().setFrameSize(window);
    engine_->director().setDesignResolutionSize({768, 1024});  // the game's portrait design
}

RenderWorld::~RenderWorld() {
    // The engine goes first, while its writable folder still exists. Given ec, remove_all()
    // reports file errors there instead of throwing from the destructor.
    engine_.reset();
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
}

// Runs one frame itself, so frames(60) after it makes 61.
void RenderWorld::show(const eng::ScenePtr& scene) {
    engine_->director().runWithScene(scene);
    frames(1);
}

void RenderWorld::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->director().mainLoop();
}

Image RenderWorld::screenshot(const std::string& fileName) {
    const std::string path = writable_ + fileName;
    // A failed save is recorded but does not stop the test, so the caller has to check valid() on
    // what comes back.
    const std::string error = eng::sdl::saveScreenshot(*engine_, path);
    EXPECT_EQ(error, "");
    return loadPng(path);
}

int RenderWorld::logLinesWith(const std::string& text) const {
    // An event counts once however often it holds the text; an empty text matches each event.
    return static_cast<int>(std::count_if(
        engine_->events().logs.begin(), engine_->events().logs.end(),
        [&](const eng::LogEvent& e) { return e.text.find(text) != std::string::npos; }));
}

}  // namespace rendertest
