// An RGBA drawing surface (an SDL surface in RGBA32 order) with antialiased shapes. Shapes are
// signed-distance functions: a pixel is covered by how far its centre lies inside the edge,
// which gives smooth edges without supersampling. Coordinates are pixels, y down.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "colour.h"

namespace pack {

struct Vec {
    float x = 0, y = 0;
};

class Canvas {
  public:
    Canvas(int width, int height);  // fully transparent
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return surface_ != nullptr; }

    // Source-over blend of one pixel with the colour at the given coverage (0..1).
    void blend(int x, int y, const Colour& c, float coverage);
    Colour pixel(int x, int y) const;
    // Replaces one pixel.
    void set(int x, int y, const Colour& c);

    // Covers the pixels whose centre lies inside sdf (negative = inside), painted per pixel.
    template <class Sdf, class Paint>
    void shade(float x0, float y0, float x1, float y1, Sdf sdf, Paint paint) {
        const int ix0 = std::max(0, int(std::floor(x0)) - 1);
        const int iy0 = std::max(0, int(std::floor(y0)) - 1);
        const int ix1 = std::min(width_ - 1, int(std::ceil(x1)) + 1);
        const int iy1 = std::min(height_ - 1, int(std::ceil(y1)) + 1);
        for (int y = iy0; y <= iy1; ++y) {
            for (int x = ix0; x <= ix1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float cover = std::clamp(0.5f - sdf(px, py), 0.f, 1.f);
                if (cover > 0.f) blend(x, y, paint(px, py), cover);
            }
        }
    }

    void fillVertical(const Colour& top, const Colour& bottom);
    void ellipse(float cx, float cy, float rx, float ry, const Colour& c);
    // Lit from the top left: lighter at the top, darker at the bottom.
    void shadedEllipse(float cx, float cy, float rx, float ry, const Colour& c);
    void ellipseOutline(float cx, float cy, float rx, float ry, float width, const Colour& c);
    void roundRect(float x, float y, float w, float h, float radius, const Colour& c);
    void roundRectVertical(float x, float y, float w, float h, float radius, const Colour& top,
                           const Colour& bottom);
    void roundRectOutline(float x, float y, float w, float h, float radius, float width,
                          const Colour& c);
    void line(float x0, float y0, float x1, float y1, float width, const Colour& c);
    void polyline(const std::vector<Vec>& points, float width, const Colour& c);
    // Angles in degrees, 0 = right, 90 = up (counter-clockwise on screen).
    void arc(float cx, float cy, float rx, float ry, float fromDeg, float toDeg, float width,
             const Colour& c);
    void polygon(const std::vector<Vec>& points, const Colour& c);
    // A soft spot whose alpha falls from the centre to the rim.
    void glow(float cx, float cy, float rx, float ry, const Colour& c, float falloff = 1.5f);
    // Makes an elliptic hole (alpha removed by coverage).
    void erase(float cx, float cy, float rx, float ry);

    // Straight-alpha blend of an RGBA32 surface at (x, y).
    void blit(SDL_Surface* src, int x, int y);
    void blit(const Canvas& src, int x, int y);
    // Keeps the shape (alpha) and replaces every colour.
    void silhouette(const Colour& c);

    bool savePng(const std::string& path) const;
    SDL_Surface* surface() const { return surface_; }

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
};

// Distance helpers shared by the painters.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry);
float roundRectDistance(float px, float py, float x, float y, float w, float h, float r);
float segmentDistance(float px, float py, float x0, float y0, float x1, float y1);
float polygonDistance(float px, float py, const std::vector<Vec>& pts);

}  // namespace pack
