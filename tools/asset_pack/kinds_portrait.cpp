// Kind "eyes": a pair of soft ellipses either side of the image's middle (the mask's cream patches
// on both cheeks), placed by pair=dx,dy,sep,rx,ry relative to the image centre with y up. The
// portraits themselves are SVG art.
#include "kinds.h"

namespace pack {

namespace {

void pairOfPatches(Canvas& c, const ImageSpec& s, const PaintContext&) {
    float p[5] = {0, 0, c.width() * 0.27f, c.width() * 0.14f, c.height() * 0.32f};
    const auto v = s.numbers("pair");
    for (size_t i = 0; i < v.size() && i < 5; ++i) p[i] = v[i];
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p[0] + side * p[2], p[1]);
        c.ellipse(e.x, e.y, p[3], p[4], s.colour);
        c.ellipse(e.x, e.y + p[4] * 0.4f, p[3] * 0.9f, p[4] * 0.5f, s.colour.darker(0.06f));
    }
}

}  // namespace

void addPortraitKinds(KindTable& t) {
    t["eyes"] = pairOfPatches;
}

}  // namespace pack
