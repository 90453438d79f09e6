// Decomposes an affine map of a rectangle into the copy path's terms. Angles that are a hair
// off a quarter turn are snapped, so upright sprites take SDL's plain (unrotated) copy.
#include "platform/render/sdl/quad_placement.h"

#include <cmath>

namespace eng::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSnapDegrees = 1e-3;
constexpr float kSkewTolerance = 1e-3f;  // |cos| of the angle between the edges

double normalise(double deg) {
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0) deg -= 360.0;
    if (deg <= -180.0) deg += 360.0;
    const double quarter = std::round(deg / 90.0) * 90.0;
    if (std::fabs(deg - quarter) < kSnapDegrees) deg = quarter;
    if (deg == -180.0) deg = 180.0;
    return deg == 0.0 ? 0.0 : deg;  // no negative zero
}

}  // namespace

AffineTransform viewTransform(const Rect& view, float width, float height) {
    const float sx = view.size.width != 0 ? width / view.size.width : 0.f;
    const float sy = view.size.height != 0 ? height / view.size.height : 0.f;
    // y flips: world y up, pixels y down.
    return {sx, 0.f, 0.f, -sy, -view.origin.x * sx, height + view.origin.y * sy};
}

QuadPlacement placeQuad(const AffineTransform& m, const Rect& dst, bool flipX, bool flipY) {
    QuadPlacement q;
    q.corners = {m.apply({dst.minX(), dst.minY()}), m.apply({dst.maxX(), dst.minY()}),
                 m.apply({dst.maxX(), dst.maxY()}), m.apply({dst.minX(), dst.maxY()})};
    const Vec2 ex = q.corners[1] - q.corners[0];    // along the image's rows, left to right
    const Vec2 down = q.corners[0] - q.corners[3];  // along its columns, top to bottom
    const float lx = ex.length(), ly = down.length();
    if (lx < 1e-4f || ly < 1e-4f || !std::isfinite(lx) || !std::isfinite(ly)) {
        q.empty = true;
        return q;
    }
    const Vec2 centre = m.apply({dst.midX(), dst.midY()});
    q.centerX = centre.x, q.centerY = centre.y;
    q.width = lx, q.height = ly;
    q.rectangular = std::fabs(ex.x * down.x + ex.y * down.y) <= kSkewTolerance * lx * ly;
    if (!q.rectangular) return q;

    double angle = std::atan2(ex.y, ex.x) * 180.0 / kPi;
    // Turned by angle, the box's downward edge points along (-sin, cos); the other way means
    // the transform mirrors.
    const double rad = angle * kPi / 180.0;
    const bool mirrored = (-std::sin(rad) * down.x + std::cos(rad) * down.y) < 0;
    bool fh = flipX, fv = false;
    if (mirrored) fv = true;
    fv = fv != flipY;
    // A half turn with both flips is no flip at all; a half turn with one flip is the other
    // flip: prefer what keeps the angle small (SDL's cheapest path is angle 0, no flip).
    angle = normalise(angle);
    if (fh && fv) {
        fh = fv = false;
        angle = normalise(angle + 180.0);
    } else if ((fh || fv) && std::fabs(angle) > 90.0) {
        fh = !fh, fv = !fv;
        angle = normalise(angle + 180.0);
    }
    q.angle = angle;
    q.flipH = fh, q.flipV = fv;
    return q;
}

TexturedPolygon clipQuad(const std::array<TexturedPoint, 4>& quad, float width, float height) {
    TexturedPolygon poly;
    for (const TexturedPoint& p : quad) poly.points[poly.count++] = p;
    // One edge of the rectangle at a time: signed distance inside >= 0.
    const auto clipBy = [&poly](auto inside) {
        TexturedPolygon out;
        for (int i = 0; i < poly.count && out.count < 8; ++i) {
            const TexturedPoint& a = poly.points[i];
            const TexturedPoint& b = poly.points[(i + 1) % poly.count];
            const float da = inside(a.pos), db = inside(b.pos);
            if (da >= 0) out.points[out.count++] = a;
            if ((da >= 0) != (db >= 0) && out.count < 8) {
                const float t = da / (da - db);
                out.points[out.count++] = {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t};
            }
        }
        poly = out;
    };
    clipBy([](Vec2 p) { return p.x; });
    clipBy([width](Vec2 p) { return width - p.x; });
    clipBy([](Vec2 p) { return p.y; });
    clipBy([height](Vec2 p) { return height - p.y; });
    return poly;
}

}  // namespace eng::sdl
