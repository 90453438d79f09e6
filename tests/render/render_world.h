// A fresh engine that draws with the SDL software renderer, as headless runs do, with the test
// fixtures as its assets and a throw-away writable folder; plus PNG reading and image
// comparison for golden-image tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace rendertest {

// ARGB pixels, row by row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool valid() const { return width > 0 && height > 0; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Null image when the file cannot be decoded.
Image loadPng(const std::string& path);
bool savePng(const Image& image, const std::string& path);

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(uint32_t argb);

// How far two images of the same size differ.
struct ImageDiff {
    bool sameSize = false;
    int maxChannel = 0;         // largest per-channel difference, 0..255
    double fractionOver = 0.0;  // share of pixels with a channel differing by more than the limit
};
ImageDiff compare(const Image& a, const Image& b, int channelLimit);
// An image showing where a and b differ (red, brighter for larger differences).
Image diffImage(const Image& a, const Image& b);
// Fails when more than maxFraction of the pixels differ by more than channelLimit; then the
// shot and a difference image are left in the build folder (render-failures/<tag>-*.png).
void expectLooksLike(const Image& shot, const Image& golden, int channelLimit, double maxFraction,
                     const std::string& tag);

class RenderWorld {
  public:
    // Draws with the software renderer of the window's size, or with the renderer given.
    explicit RenderWorld(eng::Size window = {768, 1024},
                         std::unique_ptr<eng::Renderer> renderer = nullptr);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    eng::Engine& engine() { return *engine_; }
    // Ends with '/'.
    const std::string& writable() const { return writable_; }
    // Runs the scene and lets one frame pass, so it is on stage.
    void show(const eng::ScenePtr& scene);
    void frames(int n);
    // The current frame as the driver's screenshot draws it.
    Image screenshot(const std::string& fileName = "frame.png");
    // Log lines mentioning the text.
    int logLinesWith(const std::string& text) const;

  private:
    std::string writable_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace rendertest
