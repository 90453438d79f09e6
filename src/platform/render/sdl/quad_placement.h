// Where a node-space rectangle lands on the output, and whether it can go through the fast
// copy path (rotated, scaled, mirrored rectangle) or needs triangles (skewed).
#pragma once

#include <array>

#include "platform/core/types.h"

namespace eng::sdl {

struct QuadPlacement {
    // Output pixels (origin top left, y down): bottom-left, bottom-right, top-right, top-left
    // corner of the node-space rectangle.
    std::array<Vec2, 4> corners;
    bool rectangular = false;  // no skew: the copy path below describes it exactly
    // Copy path: an upright width x height box centred on (centerX, centerY), mirrored by the
    // flips, then turned by angle degrees clockwise about its centre.
    float centerX = 0, centerY = 0, width = 0, height = 0;
    double angle = 0;
    bool flipH = false, flipV = false;
    bool empty = false;  // zero area: nothing to draw
};

// toPixels maps node space to output pixels; flipX / flipY mirror the image inside the
// rectangle.
QuadPlacement placeQuad(const AffineTransform& toPixels, const Rect& dst, bool flipX, bool flipY);

// A corner of a textured polygon: output pixels and texture coordinates (0..1).
struct TexturedPoint {
    Vec2 pos, uv;
};

// A convex polygon of at most 8 corners (a quad clipped by a rectangle).
struct TexturedPolygon {
    std::array<TexturedPoint, 8> points;
    int count = 0;
};

// The part of a parallelogram (corners in order, as placeQuad gives them, with their texture
// coordinates) inside rect; empty (count < 3) when nothing is left. Points on the rectangle's
// sides depend only on the quad and that side, so pieces of neighbouring rectangles meet
// without a crack.
TexturedPolygon clipQuadToRect(const std::array<TexturedPoint, 4>& quad, const Rect& rect);

// SDL's software triangle filler multiplies a texel coordinate by eight times the triangle's
// area in pixels in a 32-bit int; past 2^31 it reads far outside the texture. This is the side
// of the largest square of output pixels whose triangles stay safely below that for a texture
// whose longer side is textureSide pixels (at least 1).
float safeTriangleTile(int textureSide);

// Pixels of the temporary images SDL's software renderer makes to copy q from a source of
// srcW x srcH onto an output of outW x outH (measured on SDL 2.26): a turned copy goes through
// a scaled copy of its own size and then an image of its turned box, however thin the copy
// (a 4096 x 4 strip turned 30 degrees takes a 3549 x 2051 image); a mirrored one through a
// copy of its size; a scaled one reaching past the output through a copy of its whole size.
// Plain copies inside the output take none.
double copyTemporaryPixels(const QuadPlacement& q, float srcW, float srcH, float outW, float outH);

// World space -> output pixels, the world rectangle view filling a width x height output.
AffineTransform viewTransform(const Rect& view, float width, float height);

}  // namespace eng::sdl
