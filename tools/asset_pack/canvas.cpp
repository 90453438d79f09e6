/*
 * Paints soft-edged shapes on an RGBA surface and saves it as a PNG. Most shapes are described by
 * a signed distance in pixels, negative inside and positive outside; they hand shade() a bounding
 * box, that distance and a colour for each point. Pixels are stored with straight alpha, and
 * blend() lays a colour over what is already there, so the order of the drawing calls matters. y
 * grows downwards from the top row. The surface may be null when it could not be created, so code
 * that touches the pixels checks for it first.
 */
#include "canvas.h"

#include <SDL_image.h>

namespace pack {

float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    // The radii are divisors below, so a flat ellipse is given a sliver of thickness.
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    const float dx = px - cx, dy = py - cy;
    // First-order approximation of the distance to an ellipse: exact for circles, close
    // enough near the edge of any ellipse, which is where coverage is decided.
    const float k0 = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
    // The length of k0's gradient, times k0; dividing by it turns the ratio into pixels. For a
    // circle of radius 10 and a point 12 from its centre, k0 = 1.2 and k1 = 0.12, so the result is
    // 1.2 * 0.2 / 0.12 = 2.
    const float k1 = std::sqrt((dx * dx) / (rx * rx * rx * rx) + (dy * dy) / (ry * ry * ry * ry));
    // At the centre both terms are 0 and the division has no value; the nearest edge is the
    // smaller radius away.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.f) / k1;
}

float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    // A radius over half the shorter side would turn the shape inside out: 50 on a 40x20 box
    // becomes 10, which makes a pill.
    r = std::clamp(r, 0.f, std::min(w, h) * 0.5f);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // Folds the point into one quarter and measures from the inner box, shrunk by r on each side.
    // For a 40x20 box at 0,0 with r = 5, the point 50,10 has qx = 15 and qy = -5, which ends as 15
    // - 5 = 10 outside.
    const float qx = std::fabs(px - cx) - (w * 0.5f - r);
    const float qy = std::fabs(py - cy) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float vx = x1 - x0, vy = y1 - y0;
    const float len2 = vx * vx + vy * vy;
    // Where the point falls along the segment, 0 at the start and 1 at the end. A segment of no
    // length has no direction, so t stays 0 and the distance is to that single point.
    float t = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float dx = px - (x0 + t * vx), dy = py - (y0 + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

float polygonDistance(float px, float py, const std::vector<Vec>& pts) {
    float best = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, which closes the outline. With no points the loop
    // does not run and the result is the far-away 1e9.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec& a = pts[i];
        const Vec& b = pts[j];
        best = std::min(best, segmentDistance(px, py, a.x, a.y, b.x, b.y));
        // Each edge that a ray to the right crosses flips inside. As the ends are compared with >
        // on both sides, a corner shared by two edges is not counted twice and a level edge is
        // skipped, so b.y - a.y is never 0 here.
        if (((a.y > py) != (b.y > py)) && (px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // RGBA32 means the bytes lie as red, green, blue, alpha on any machine, which is what the p[0]
    // to p[3] accesses rely on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) SDL_FillRect(surface_, nullptr, 0);
}

Canvas::~Canvas() {
    if (surface_) SDL_FreeSurface(surface_);
}

void Canvas::blend(int x, int y, const Colour& c, float coverage) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    const float sa = (c.a / 255.f) * std::clamp(coverage, 0.f, 1.f);
    if (sa <= 0.f) return;
    const float da = p[3] / 255.f;
    // The usual "over" rule: the new colour covers sa of the pixel, and the old one shows through
    // the rest.
    const float oa = sa + da * (1.f - sa);
    if (oa <= 0.f) return;
    // Divides by oa because the stored colour is not multiplied by its alpha. Half-covering white
    // on opaque black gives 127.5, rounded to 128; on an empty pixel the colour stays pure white
    // and only the alpha is partial, so soft edges get no dark fringe.
    auto mixChannel = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::clamp((s * sa + d * da * (1.f - sa)) / oa, 0.f, 255.f) +
                                    0.5f);
    };
    p[0] = mixChannel(c.r, p[0]);
    p[1] = mixChannel(c.g, p[1]);
    p[2] = mixChannel(c.b, p[2]);
    p[3] = static_cast<uint8_t>(oa * 255.f + 0.5f);
}

Colour Canvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Colour{0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return Colour{p[0], p[1], p[2], p[3]};
}

// Replaces the pixel, alpha included, where blend() would mix with it.
void Canvas::set(int x, int y, const Colour& c) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::fillVertical(const Colour& top, const Colour& bottom) {
    for (int y = 0; y < height_; ++y) {
        // Runs from 0 on the first row to 1 on the last, so 5 rows step by a quarter. A single row
        // takes the top colour and avoids a division by 0.
        const Colour c = top.mix(bottom, height_ > 1 ? float(y) / float(height_ - 1) : 0.f);
        for (int x = 0; x < width_; ++x) blend(x, y, c, 1.f);
    }
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Colour& c) {
    shade(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [&](float x, float y) { return ellipseDistance(x, y, cx, cy, rx, ry); },
        [&](float, float) { return c; });
}

void Canvas::shadedEllipse(float cx, float cy, float rx, float ry, const Colour& c) {
    const Colour top = c.lighter(0.25f), bottom = c.darker(0.18f);
    shade(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [&](float x, float y) { return ellipseDistance(x, y, cx, cy, rx, ry); },
        [&](float, float y) {
            // 0 at the ellipse's top and 1 at its bottom: with cy = 50 and ry = 20, y = 30 gives
            // 0, 50 gives 0.5 and 70 gives 1.
            return top.mix(bottom, std::clamp((y - cy + ry) / (2 * ry), 0.f, 1.f));
        });
    // A small highlight makes round things read as shiny and soft.
    glow(cx - rx * 0.35f, cy - ry * 0.4f, rx * 0.35f, ry * 0.25f, Colour{255, 255, 255, 150});
}

void Canvas::ellipseOutline(float cx, float cy, float rx, float ry, float width, const Colour& c) {
    // The outline straddles the edge: taking h from the absolute distance leaves a band that
    // reaches h to each side, and the box passed to shade() grows by h to hold it.
    const float h = width * 0.5f;
    shade(
        cx - rx - h, cy - ry - h, cx + rx + h, cy + ry + h,
        [&](float x, float y) { return std::fabs(ellipseDistance(x, y, cx, cy, rx, ry)) - h; },
        [&](float, float) { return c; });
}

void Canvas::roundRect(float x, float y, float w, float h, float radius, const Colour& c) {
    shade(
        x, y, x + w, y + h,
        [&](float px, float py) { return roundRectDistance(px, py, x, y, w, h, radius); },
        [&](float, float) { return c; });
}

void Canvas::roundRectVertical(float x, float y, float w, float h, float radius, const Colour& top,
                               const Colour& bottom) {
    shade(
        x, y, x + w, y + h,
        [&](float px, float py) { return roundRectDistance(px, py, x, y, w, h, radius); },
        [&](float, float py) { return top.mix(bottom, std::clamp((py - y) / h, 0.f, 1.f)); });
}

void Canvas::roundRectOutline(float x, float y, float w, float h, float radius, float width,
                              const Colour& c) {
    const float hw = width * 0.5f;
    shade(
        x - hw, y - hw, x + w + hw, y + h + hw,
        [&](float px, float py) {
            // Centred on the border as in ellipseOutline, so half the width lies outside the given
            // rectangle.
            return std::fabs(roundRectDistance(px, py, x, y, w, h, radius)) - hw;
        },
        [&](float, float) { return c; });
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, const Colour& c) {
    const float h = width * 0.5f;
    shade(
        std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
        [&](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) - h; },
        [&](float, float) { return c; });
}

void Canvas::polyline(const std::vector<Vec>& pts, float width, const Colour& c) {
    // A single point makes no segment, so nothing is drawn.
    if (pts.size() < 2) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const float h = width * 0.5f;
    // One pass over the union, so overlapping joints are not blended twice.
    shade(
        x0 - h, y0 - h, x1 + h, y1 + h,
        [&](float x, float y) {
            float d = 1e9f;
            // The nearest of all the segments decides, which also rounds the joints.
            for (size_t i = 1; i < pts.size(); ++i) {
                d = std::min(d,
                             segmentDistance(x, y, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y));
            }
            return d - h;
        },
        [&](float, float) { return c; });
}

void Canvas::arc(float cx, float cy, float rx, float ry, float fromDeg, float toDeg, float width,
                 const Colour& c) {
    std::vector<Vec> pts;
    // One piece for every 6 degrees and never fewer than 6: a quarter turn gets 15, a full one 60,
    // and 20 degrees still 6.
    const int steps = std::max(6, int(std::fabs(toDeg - fromDeg) / 6.f));
    for (int i = 0; i <= steps; ++i) {
        const float a =
            (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * 3.14159265f / 180.f;
        // The sine is subtracted because y grows downwards, so 90 degrees is at the top and
        // growing angles turn counter-clockwise on the picture.
        pts.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    polyline(pts, width, c);
}

void Canvas::polygon(const std::vector<Vec>& pts, const Colour& c) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    shade(
        x0, y0, x1, y1, [&](float x, float y) { return polygonDistance(x, y, pts); },
        [&](float, float) { return c; });
}

void Canvas::glow(float cx, float cy, float rx, float ry, const Colour& c, float falloff) {
    shade(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [&](float x, float y) { return ellipseDistance(x, y, cx, cy, rx, ry); },
        [&](float x, float y) {
            const float dx = (x - cx) / std::max(rx, 0.01f), dy = (y - cy) / std::max(ry, 0.01f);
            // 1 at the centre, 0 at the rim and beyond. With a falloff of 2, a point halfway out
            // keeps a quarter of the alpha: 150 becomes 37.
            const float t = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            return c.withAlpha(static_cast<uint8_t>(c.a * std::pow(t, falloff)));
        });
}

void Canvas::erase(float cx, float cy, float rx, float ry) {
    if (!surface_) return;
    // One pixel more on each side for the soft rim, then cut to the canvas, which lets the loop
    // write without a check for each pixel. An ellipse wholly off the canvas leaves an empty
    // range.
    const int ix0 = std::max(0, int(cx - rx) - 1), ix1 = std::min(width_ - 1, int(cx + rx) + 1);
    const int iy0 = std::max(0, int(cy - ry) - 1), iy1 = std::min(height_ - 1, int(cy + ry) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Measured at the pixel's centre: on the edge itself half is removed, and from half a
            // pixel inside everything.
            const float cover =
                std::clamp(0.5f - ellipseDistance(x + 0.5f, y + 0.5f, cx, cy, rx, ry), 0.f, 1.f);
            uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
            // Only the alpha shrinks, the colour stays: 200 at half cover becomes 100.
            p[3] = static_cast<uint8_t>(p[3] * (1.f - cover) + 0.5f);
        }
    }
}

void Canvas::blit(SDL_Surface* src, int ox, int oy) {
    if (!src || !surface_) return;
    // Works on a converted copy, so a source of another pixel format can be read as four bytes and
    // src stays untouched; the copy is freed below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            // Parts that fall outside the canvas are dropped by blend(), so the offsets may be
            // negative.
            if (p[3]) blend(ox + x, oy + y, Colour{p[0], p[1], p[2], p[3]}, 1.f);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// src should be another canvas: drawn onto itself with an offset, it would read back pixels it has
// just written.
void Canvas::blit(const Canvas& src, int ox, int oy) {
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const Colour c = src.pixel(x, y);
            if (c.a) blend(ox + x, oy + y, c, 1.f);
        }
    }
}

void Canvas::silhouette(const Colour& c) {
    if (!surface_) return;
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < width_; ++x) {
            uint8_t* p = row + x * 4;
            // The colour is replaced everywhere and the shape lives on in the alpha, scaled by c's
            // own: 200 with c.a at 128 becomes 100.
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            p[3] = static_cast<uint8_t>(p[3] * (c.a / 255.f) + 0.5f);
        }
    }
}

bool Canvas::savePng(const std::string& path) const {
    // False without a surface as well as when the file could not be written.
    return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0;
}

}  // namespace pack
