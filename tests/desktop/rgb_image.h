// Pictures the desktop tests look at: a window's pixels as the X server has them (an "xwd"
// dump) and the game's own screenshots (PNG), both as plain RGB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // rows from the top

    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes the output of `xwd` (a ZPixmap of 24 or 32 bits per pixel, true colour). Empty, with
// error set, for anything else.
std::optional<RgbImage> decodeXwd(const std::string& bytes, std::string& error);

// Reads a PNG file; empty, with error set, when it cannot.
std::optional<RgbImage> loadPng(const std::string& path, std::string& error);

// Not black: what a person sees as something drawn.
bool lit(Rgb c);

// The share of points, on a grid over the picture, whose colours clearly differ between the
// two pictures (1 when their sizes differ).
double differingShare(const RgbImage& a, const RgbImage& b);

}  // namespace glimmora::testing
