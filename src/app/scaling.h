// Layout scale factors. Every layout derives them from My_ScreenSize when it places a node, so
// the game's positions are written in the 768 x 1024 portrait design space.
#pragma once

#include "platform/core/types.h"

namespace glimmora {

struct Scales {
    float sx;  // horizontal
    float sy;  // vertical
    float s;   // average, for uniformly scaled sprites
};

// sx = W / 768 (portrait) or W / 1024; sy = H / 768 (landscape) or H / 1024; s their mean.
Scales scales();

// The scaled design position (sx * x, sy * y). Coordinates with fractions are computed in
// double precision and stored as floats.
eng::Vec2 designPos(double x, double y);

}  // namespace glimmora
