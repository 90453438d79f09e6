// Decomposes an affine map of a rectangle into the copy path's terms. Angles that are a hair
// off a quarter turn are snapped, so upright sprites take SDL's plain (unrotated) copy.
#include "platform/render/sdl/quad_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

double copyTemporaryPixels(const QuadPlacement& q, float srcW, float srcH, float outW, float outH) {
    const double w = q.width, h = q.height;
    const bool scaled = std::fabs(w - srcW) >= 0.5 || std::fabs(h - srcH) >= 0.5;
    if (q.angle != 0.0) {
        const double rad = q.angle * kPi / 180.0;
        const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        return w * h + (w * c + h * s) * (w * s + h * c);
    }
    if (q.flipH || q.flipV) return w * h;
    const bool inside = q.centerX - w / 2 >= 0 && q.centerY - h / 2 >= 0 &&
                        q.centerX + w / 2 <= outW && q.centerY + h / 2 <= outH;
    return scaled && !inside ? w * h : 0.0;
}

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

namespace {

// What the edge from a polygon corner to the next one lies on: one of the quad's four edges,
// or a line x = at (vertical) or y = at that clipped it.
struct EdgeOn {
    enum Kind : uint8_t { QuadEdge, Vertical, Horizontal } kind;
    int quadEdge;  // QuadEdge: 0..3, from corner i to corner i + 1
    float at;
};

struct Corner {
    Vec2 pos;
    EdgeOn next;
    int quadCorner = -1;  // 0..3 when it is one of the quad's own corners
};

struct Outline {
    std::array<Corner, 8> corners;
    int count = 0;
};

// Where the quad's edge crosses the line x = at (vertical) or y = at, from the edge's own end
// points taken in a fixed order, so every caller gets the same bits.
Vec2 crossing(const std::array<TexturedPoint, 4>& quad, int edge, bool vertical, float at) {
    Vec2 a = quad[edge].pos, b = quad[(edge + 1) % 4].pos;
    const auto along = [vertical](Vec2 p) { return vertical ? p.x : p.y; };
    if (along(b) < along(a) || (along(b) == along(a) && (vertical ? b.y < a.y : b.x < a.x)))
        std::swap(a, b);
    const double t = (double(at) - along(a)) / (double(along(b)) - along(a));
    if (vertical) return {at, static_cast<float>(a.y + (double(b.y) - a.y) * t)};
    return {static_cast<float>(a.x + (double(b.x) - a.x) * t), at};
}

// Keeps the side of the line x = at (vertical) or y = at where sign * (coordinate - at) >= 0.
Outline clipOutline(const Outline& in, const std::array<TexturedPoint, 4>& quad, bool vertical,
                    float at, float sign) {
    Outline out;
    const auto inside = [&](Vec2 p) { return sign * ((vertical ? p.x : p.y) - at) >= 0; };
    for (int i = 0; i < in.count && out.count < 8; ++i) {
        const Corner& a = in.corners[i];
        const Corner& b = in.corners[(i + 1) % in.count];
        const bool ia = inside(a.pos), ib = inside(b.pos);
        if (ia) out.corners[out.count++] = a;
        if (ia == ib || out.count >= 8) continue;
        // The edge a -> b crosses the line: on a quad edge, or on a clip line of the other
        // direction (a line of the same direction cannot cross).
        Vec2 p;
        if (a.next.kind == EdgeOn::QuadEdge)
            p = crossing(quad, a.next.quadEdge, vertical, at);
        else
            p = vertical ? Vec2{at, a.next.at} : Vec2{a.next.at, at};
        const EdgeOn line{vertical ? EdgeOn::Vertical : EdgeOn::Horizontal, 0, at};
        // Leaving: the way on runs along the line; entering: along a's edge.
        out.corners[out.count++] = {p, ia ? line : a.next, -1};
    }
    return out;
}

}  // namespace

TexturedPolygon clipQuadToRect(const std::array<TexturedPoint, 4>& quad, const Rect& rect) {
    Outline o;
    for (int i = 0; i < 4; ++i) o.corners[o.count++] = {quad[i].pos, {EdgeOn::QuadEdge, i, 0}, i};
    o = clipOutline(o, quad, true, rect.minX(), 1);
    o = clipOutline(o, quad, true, rect.maxX(), -1);
    o = clipOutline(o, quad, false, rect.minY(), 1);
    o = clipOutline(o, quad, false, rect.maxY(), -1);
    TexturedPolygon poly;
    if (o.count < 3) return poly;
    // The quad is the affine image of the texture rectangle, so texture coordinates are an
    // affine function of the position: from corner 0 along the edges to corners 1 and 3. The
    // quad's own corners keep theirs exactly (SDL truncates them to whole texels), and cut
    // points stay inside the texture rectangle.
    const Vec2 o0 = quad[0].pos, e1 = quad[1].pos - o0, e3 = quad[3].pos - o0;
    const double det = double(e1.x) * e3.y - double(e1.y) * e3.x;
    if (det == 0) return poly;
    const Vec2 uv0 = quad[0].uv, du = quad[1].uv - uv0, dv = quad[3].uv - uv0;
    const Vec2 uvMin{std::min(uv0.x, quad[2].uv.x), std::min(uv0.y, quad[2].uv.y)};
    const Vec2 uvMax{std::max(uv0.x, quad[2].uv.x), std::max(uv0.y, quad[2].uv.y)};
    for (int i = 0; i < o.count; ++i) {
        const Corner& c = o.corners[i];
        if (c.quadCorner >= 0) {
            poly.points[poly.count++] = quad[c.quadCorner];
            continue;
        }
        const double rx = double(c.pos.x) - o0.x, ry = double(c.pos.y) - o0.y;
        const double s = (rx * e3.y - ry * e3.x) / det, t = (ry * e1.x - rx * e1.y) / det;
        const Vec2 uv{static_cast<float>(uv0.x + s * du.x + t * dv.x),
                      static_cast<float>(uv0.y + s * du.y + t * dv.y)};
        poly.points[poly.count++] = {
            c.pos, {std::clamp(uv.x, uvMin.x, uvMax.x), std::clamp(uv.y, uvMin.y, uvMax.y)}};
    }
    return poly;
}

float safeTriangleTile(int textureSide) {
    // A triangle inside a square of side s covers at most s^2 / 2 pixels; keep a factor of
    // two below 2^31 for the rounding of its corners to whole pixels.
    const double side = std::max(1, textureSide);
    return static_cast<float>(std::floor(std::sqrt(double(1u << 28) / side)));
}

}  // namespace eng::sdl
