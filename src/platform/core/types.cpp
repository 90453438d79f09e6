// Out-of-line parts of the engine's value types.
#include "platform/core/types.h"

#include <algorithm>

namespace eng {

// Takes the extremes of all four corners, since rotation or a negative scale can make any of them
// the outermost. A quarter turn (x, y) -> (-y, x) makes (0, 0, 4, 2) into (-2, 0, 2, 4).
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                             apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
