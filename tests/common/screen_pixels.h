// The frame the driver draws, as pixels to look at from a test: where the eyes of a portrait
// show their whites, say. Points are in world space (y up), as the node tree's boxes are.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "main/driver/driver.h"

namespace glimmora::testing {

class ScreenPixels {
  public:
    // Draws the current frame into the data folder's "name" and reads it; empty on failure.
    ScreenPixels(Driver& driver, const std::string& name) {
        const nlohmann::json shot = driver.execute("screenshot " + name);
        EXPECT_TRUE(shot.value("ok", false)) << shot.dump();
        if (!shot.value("ok", false)) return;
        SDL_Surface* raw = IMG_Load(shot["file"].get<std::string>().c_str());
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!s) {
            ADD_FAILURE() << "cannot read the screenshot " << name;
            return;
        }
        width_ = s->w;
        height_ = s->h;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x)
                pixels_.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
        }
        SDL_FreeSurface(s);
    }
    bool empty() const { return pixels_.empty(); }
    // The pixel at a world point (outside: black).
    std::array<uint8_t, 3> at(float x, float y) const {
        const int px = int(x), py = height_ - 1 - int(y);
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return {0, 0, 0};
        return pixels_[size_t(py) * size_t(width_) + size_t(px)];
    }
    static float luma(const std::array<uint8_t, 3>& c) {
        return (0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]) / 255.f;
    }
    // Pixels within the ellipse around (cx, cy) whose every channel is at least `least`: white.
    int whites(float cx, float cy, float rx, float ry, int least = 240) const {
        int n = 0;
        for (float y = cy - ry; y <= cy + ry; y += 1) {
            for (float x = cx - rx; x <= cx + rx; x += 1) {
                const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy > 1) continue;
                const auto c = at(x, y);
                n += c[0] >= least && c[1] >= least && c[2] >= least;
            }
        }
        return n;
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::array<uint8_t, 3>> pixels_;
};

}  // namespace glimmora::testing
