// The inherit modes, as the editor shows them:
// - normal: the parent's whole transform;
// - only translation: the parent moves the bone, nothing else;
// - no rotation or reflection: the parent's scale (as lengths along the parent's axes, made
//   perpendicular) applies, but its turn is taken back out and a mirror is dropped;
// - no scale (or reflection): the bone turns with the parent but its axes keep unit length
//   (the parent's shear dropped too); with "no scale" a mirrored parent still mirrors it.
#include "platform/skeleton/bone_math.h"

#include <cmath>

namespace eng::bone_math {

namespace {

constexpr float kTiny = 1e-5f;

AffineTransform rotation(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

AffineTransform linear(const AffineTransform& m) {
    return {m.a, m.b, m.c, m.d, 0, 0};
}

// The parent's scale along its own axes, without its turn or any mirror: R(t) S R(-t).
AffineTransform scaleAlongAxes(const AffineTransform& p, float& turn) {
    const float sx = std::sqrt(p.a * p.a + p.b * p.b);
    if (sx < kTiny) {
        turn = angleOf(yAxis(p)) - 90.f;
        const float sy = std::sqrt(p.c * p.c + p.d * p.d);
        return rotation(turn).concat({0, 0, 0, sy, 0, 0}).concat(rotation(-turn));
    }
    turn = angleOf(xAxis(p));
    const float sy = std::fabs(det(p)) / sx;
    return rotation(turn).concat({sx, 0, 0, sy, 0, 0}).concat(rotation(-turn));
}

// Unit axes turned as the parent turns the bone's rotation; mirrored for "no scale" under a
// mirrored parent. The bone's own shear and scale come after.
AffineTransform unitAxes(const BoneData& bone, const BonePose& p, const AffineTransform& parent,
                         bool& mirrored) {
    const float r = p.rotation * kDegToRad;
    Vec2 z = linear(parent).apply({std::cos(r), std::sin(r)});
    const float len = z.length();
    z = len > kTiny ? z * (1.f / len) : Vec2(1, 0);
    mirrored = bone.inherit == Inherit::NoScale && det(parent) < 0;
    const float s = mirrored ? -1.f : 1.f;
    return {z.x, z.y, -z.y * s, z.x * s, 0, 0};
}

AffineTransform shearScale(const BonePose& p) {
    const float rx = p.shearX * kDegToRad, ry = (90.f + p.shearY) * kDegToRad;
    return {std::cos(rx) * p.scaleX,
            std::sin(rx) * p.scaleX,
            std::cos(ry) * p.scaleY,
            std::sin(ry) * p.scaleY,
            0,
            0};
}

}  // namespace

float wrap180(float d) {
    return d - 360.f * std::floor((d + 180.f) / 360.f);
}

float angleOf(Vec2 v) {
    return std::atan2(v.y, v.x) / kDegToRad;
}

// The x axis turned by rotation + shearX, the y axis by rotation + 90 + shearY.
AffineTransform localTransform(const BonePose& p) {
    const float rx = (p.rotation + p.shearX) * kDegToRad;
    const float cx = std::cos(rx), sx = std::sin(rx);
    float cy = cx, sy = sx;
    if (p.shearY != p.shearX) {
        const float ry = (p.rotation + p.shearY) * kDegToRad;
        cy = std::cos(ry), sy = std::sin(ry);
    }
    return {cx * p.scaleX, sx * p.scaleX, -sy * p.scaleY, cy * p.scaleY, p.x, p.y};
}

AffineTransform worldTransform(const BoneData& bone, const BonePose& p,
                               const AffineTransform* parent) {
    if (!parent) return localTransform(p);
    const Vec2 at = parent->apply({p.x, p.y});
    AffineTransform w;
    switch (bone.inherit) {
        case Inherit::Normal:
            w = parent->concat(localTransform(p));
            break;
        case Inherit::OnlyTranslation:
            w = localTransform(p);
            break;
        case Inherit::NoRotationOrReflection: {
            float turn = 0;
            const AffineTransform s = scaleAlongAxes(*parent, turn);
            BonePose q = p;
            q.x = q.y = 0;
            w = s.concat(localTransform(q));
            break;
        }
        case Inherit::NoScale:
        case Inherit::NoScaleOrReflection: {
            bool mirrored = false;
            w = unitAxes(bone, p, *parent, mirrored).concat(shearScale(p));
            break;
        }
    }
    w.tx = at.x, w.ty = at.y;
    return w;
}

float aimRotation(const BoneData& bone, const BonePose& p, const AffineTransform* parent,
                  Vec2 dir) {
    if (p.scaleX < 0) dir = dir * -1.f;
    if (!parent || bone.inherit == Inherit::OnlyTranslation) return angleOf(dir) - p.shearX;
    switch (bone.inherit) {
        case Inherit::Normal:
            return angleOf(linear(*parent).inverse().apply(dir)) - p.shearX;
        case Inherit::NoRotationOrReflection: {
            float turn = 0;
            const AffineTransform s = scaleAlongAxes(*parent, turn);
            return angleOf(s.inverse().apply(dir)) - p.shearX;
        }
        default: {
            // The unit axes must turn dir's way less the shear (mirrored: the other way).
            bool mirrored = false;
            unitAxes(bone, p, *parent, mirrored);
            const float a = (angleOf(dir) + (mirrored ? p.shearX : -p.shearX)) * kDegToRad;
            const Vec2 z(std::cos(a), std::sin(a));
            return angleOf(linear(*parent).inverse().apply(z));
        }
    }
}

BonePose localFromWorld(const BoneData& bone, const BonePose& pose, const AffineTransform* parent,
                        const AffineTransform& world) {
    BonePose out = pose;
    const AffineTransform toParent = parent ? parent->inverse() : AffineTransform{};
    const Vec2 at = toParent.apply(origin(world));
    out.x = at.x, out.y = at.y;
    if (parent && bone.inherit != Inherit::Normal) return out;
    const AffineTransform m = linear(toParent).concat(linear(world));
    const Vec2 x = xAxis(m), y = yAxis(m);
    out.rotation = angleOf(x);
    out.scaleX = x.length();
    out.shearX = 0;
    out.scaleY = y.length();
    // The y axis's turn away from square to the x axis (180 for a mirror).
    out.shearY = -std::atan2(x.x * y.x + x.y * y.y, det(m)) / kDegToRad;
    return out;
}

}  // namespace eng::bone_math
