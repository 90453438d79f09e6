// Colour-vision deficiency simulation (Machado, Oliveira and Fernandes 2009, full severity) and
// CIELAB differences, to check that pictures told apart by colour stay apart for every player.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace assets_test {

enum class Vision { Normal, Deutan, Protan, Tritan };
const char* visionName(Vision v);

struct Lab {
    float l = 0, a = 0, b = 0;
};

// An RGBA image loaded from a PNG, composited over a background colour.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<float, 3>> rgb;  // sRGB 0..1, composited
    std::vector<float> alpha;               // 0..1
};

// Empty picture (width 0) when the file cannot be read.
Picture loadPicture(const std::string& path, const std::array<float, 3>& background);
// The picture's colours as the vision sees them, in CIELAB.
std::vector<Lab> seen(const Picture& p, Vision v);
float deltaE(const Lab& x, const Lab& y);
// Mean per-pixel difference of two same-sized pictures as the vision sees them.
float meanDifference(const Picture& x, const Picture& y, Vision v);
// Difference between the mean colours of the opaque parts.
float meanColourDifference(const Picture& x, const Picture& y, Vision v);
// Intersection over union of the opaque parts (alpha above one half).
float shapeOverlap(const Picture& x, const Picture& y);

}  // namespace assets_test
