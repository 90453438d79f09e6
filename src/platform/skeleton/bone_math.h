// Bone maths: a bone's world transform from its local pose and its parent's world transform,
// for every inherit mode, and the way back (the local rotation that points a bone somewhere,
// the local pose that gives a world transform). Counter-clockwise degrees, y up; transforms
// map a bone's space to the skeleton's.
#pragma once

#include "platform/core/types.h"
#include "platform/skeleton/skeleton_data.h"

namespace eng::bone_math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;

float wrap180(float degrees);
float angleOf(Vec2 v);  // degrees
inline Vec2 xAxis(const AffineTransform& m) {
    return {m.a, m.b};
}
inline Vec2 yAxis(const AffineTransform& m) {
    return {m.c, m.d};
}
inline Vec2 origin(const AffineTransform& m) {
    return {m.tx, m.ty};
}
inline float det(const AffineTransform& m) {
    return m.a * m.d - m.b * m.c;
}

// translate(x, y) * the rotated, sheared and scaled axes.
AffineTransform localTransform(const BonePose& p);
// parent null: a root bone (the skeleton's space is its parent's).
AffineTransform worldTransform(const BoneData& bone, const BonePose& pose,
                               const AffineTransform* parent);
// The local rotation that makes the bone's x axis point along dir (a world direction),
// keeping the rest of its pose.
float aimRotation(const BoneData& bone, const BonePose& pose, const AffineTransform* parent,
                  Vec2 dir);
// The local pose that gives the world transform (normal inherit); other modes keep pose
// but for its position.
BonePose localFromWorld(const BoneData& bone, const BonePose& pose, const AffineTransform* parent,
                        const AffineTransform& world);

}  // namespace eng::bone_math
