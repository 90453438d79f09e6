// World transforms and constraints. Bones are posed parents first; then each constraint, in
// the skeleton's order, moves its bones (through their local pose, so that children and later
// constraints build on the result) and the bones below them are posed again.
#include <algorithm>
#include <cmath>

#include "platform/skeleton/bone_math.h"
#include "platform/skeleton/skeleton_node.h"

namespace eng {

using namespace bone_math;

namespace {

constexpr float kTiny = 1e-4f;

Vec2 direction(float degrees) {
    const float r = degrees * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

float clampCos(float v) {
    return std::clamp(v, -1.f, 1.f);
}

}  // namespace

void SkeletonNode::recompute(size_t i) {
    SkeletonBone& b = bones_[i];
    const int parent = b.data->parent;
    b.world = worldTransform(*b.data, b.pose,
                             parent < 0 ? nullptr : &bones_[static_cast<size_t>(parent)].world);
}

void SkeletonNode::updateWorldTransforms() {
    // Parents come before their children, so theirs is already up to date.
    for (size_t i = 0; i < bones_.size(); ++i) recompute(i);
    if (!data_) return;
    for (const ConstraintRef& ref : data_->constraintOrder()) {
        std::fill(dirty_.begin(), dirty_.end(), 0);
        if (ref.kind == ConstraintRef::Kind::Ik) {
            const IkConstraintData& c = data_->ikConstraints()[ref.index];
            if (c.skinRequired && !(skin_ && skin_->ikConstraints.count(ref.index))) continue;
            applyIk(c, state_.ik[ref.index]);
            for (const size_t b : c.bones) dirty_[b] = 1;
        } else {
            const TransformConstraintData& c = data_->transformConstraints()[ref.index];
            if (c.skinRequired && !(skin_ && skin_->transformConstraints.count(ref.index)))
                continue;
            applyTransform(c, state_.transforms[ref.index]);
            for (const size_t b : c.bones) dirty_[b] = 1;
        }
        refreshDescendants();
    }
}

void SkeletonNode::refreshDescendants() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int parent = bones_[i].data->parent;
        if (dirty_[i] || parent < 0 || !dirty_[static_cast<size_t>(parent)]) continue;
        dirty_[i] = 1;
        recompute(i);
    }
}

// ---- IK ----

void SkeletonNode::applyIk(const IkConstraintData& c, const IkPose& pose) {
    if (pose.mix == 0.f && !pose.stretch && !pose.compress) return;
    const Vec2 target = origin(bones_[c.target].world);
    if (c.bones.size() == 1) {
        aimOneBone(c.bones[0], target, pose, c.uniform);
    } else {
        aimTwoBones(c.bones[0], c.bones[1], target, pose, c.uniform);
    }
}

// Turns the bone towards the target by the mix; compress and stretch scale its length (along
// x, and y too when uniform) to reach it.
void SkeletonNode::aimOneBone(size_t i, Vec2 target, const IkPose& pose, bool uniform) {
    SkeletonBone& b = bones_[i];
    const int parent = b.data->parent;
    const AffineTransform* pw = parent < 0 ? nullptr : &bones_[static_cast<size_t>(parent)].world;
    const Vec2 to = target - origin(b.world);
    const float dist = to.length();
    if (dist < kTiny) return;
    const float aim = aimRotation(*b.data, b.pose, pw, to);
    b.pose.rotation += wrap180(aim - b.pose.rotation) * pose.mix;
    const float reach = xAxis(b.world).length() * b.data->length;
    if (reach > kTiny && ((pose.compress && dist < reach) || (pose.stretch && dist > reach))) {
        const float s = (dist / reach - 1.f) * pose.mix + 1.f;
        b.pose.scaleX *= s;
        if (uniform) b.pose.scaleY *= s;
    }
    recompute(i);
}

// The parent and child as two segments (parent origin to child origin, child origin to the
// child's tip), bent by the law of cosines so that the tip reaches the target; the bend goes
// counter-clockwise for a positive bend direction as seen in the parent's parent's space.
void SkeletonNode::aimTwoBones(size_t pi, size_t ci, Vec2 target, const IkPose& pose,
                               bool uniform) {
    SkeletonBone& p = bones_[pi];
    SkeletonBone& c = bones_[ci];
    const int grand = p.data->parent;
    const AffineTransform* gw = grand < 0 ? nullptr : &bones_[static_cast<size_t>(grand)].world;
    const auto segments = [&](Vec2& op, Vec2& oc, Vec2& tip) {
        op = origin(p.world), oc = origin(c.world), tip = c.world.apply({c.data->length, 0});
    };
    Vec2 op, oc, tip;
    segments(op, oc, tip);
    float a = (oc - op).length(), b = (tip - oc).length();
    if (a < kTiny || b < kTiny) {
        aimOneBone(pi, target, pose, uniform);
        recompute(ci);
        return;
    }
    Vec2 to = target - op;
    float d = to.length();
    if (pose.stretch && d > a + b) {
        const float s = (d / (a + b) - 1.f) * pose.mix + 1.f;
        p.pose.scaleX *= s;
        if (uniform) p.pose.scaleY *= s;
        recompute(pi);
        recompute(ci);
        segments(op, oc, tip);
        a = (oc - op).length(), b = (tip - oc).length();
    }
    // Softness eases the last stretch of the reach, so the chain does not snap straight.
    const float soft = pose.softness;
    if (soft > 0.f && d > a + b - soft) {
        d = a + b - soft + soft * (1.f - std::exp(-(d - (a + b - soft)) / soft));
    }
    const float sign = static_cast<float>(pose.bendDirection) * (gw && det(*gw) < 0 ? -1.f : 1.f);
    const float atBase =
        d > kTiny ? std::acos(clampCos((a * a + d * d - b * b) / (2 * a * d))) : 0.f;
    const float atElbow = std::acos(clampCos((a * a + b * b - d * d) / (2 * a * b)));
    const float wantFirst = angleOf(to) - sign * atBase / kDegToRad;
    const float wantTurn = sign * (180.f - atElbow / kDegToRad);

    const float first = angleOf(oc - op), turn = wrap180(angleOf(tip - oc) - first);
    const float newFirst = first + wrap180(wantFirst - first) * pose.mix;
    const float newTurn = turn + wrap180(wantTurn - turn) * pose.mix;
    // Each bone's x axis keeps its angle to its segment.
    const float offFirst = wrap180(first - angleOf(xAxis(p.world)));
    p.pose.rotation = aimRotation(*p.data, p.pose, gw, direction(newFirst - offFirst));
    recompute(pi);
    recompute(ci);
    segments(op, oc, tip);
    const float offSecond = wrap180(angleOf(tip - oc) - angleOf(xAxis(c.world)));
    c.pose.rotation =
        aimRotation(*c.data, c.pose, &p.world, direction(newFirst + newTurn - offSecond));
    recompute(ci);
}

// ---- transform constraints ----

// Moves the bones toward the target bone: its rotation, position (of the offset point in its
// space), scale and shear, each by its mix; relative constraints add the target's values
// instead; local ones work on the local poses rather than the world transforms.
void SkeletonNode::applyTransform(const TransformConstraintData& c, const TransformMix& m) {
    const SkeletonBone& t = bones_[c.target];
    for (const size_t i : c.bones) {
        SkeletonBone& b = bones_[i];
        const int parent = b.data->parent;
        const AffineTransform* pw =
            parent < 0 ? nullptr : &bones_[static_cast<size_t>(parent)].world;
        if (c.local) {
            BonePose& p = b.pose;
            const BonePose& tp = t.pose;
            if (c.relative) {
                p.rotation += (tp.rotation + c.offsetRotation) * m.rotate;
                p.x += (tp.x + c.offsetX) * m.x;
                p.y += (tp.y + c.offsetY) * m.y;
                p.scaleX *= (tp.scaleX - 1 + c.offsetScaleX) * m.scaleX + 1;
                p.scaleY *= (tp.scaleY - 1 + c.offsetScaleY) * m.scaleY + 1;
                p.shearY += (tp.shearY + c.offsetShearY) * m.shearY;
            } else {
                p.rotation += wrap180(tp.rotation + c.offsetRotation - p.rotation) * m.rotate;
                p.x += (tp.x + c.offsetX - p.x) * m.x;
                p.y += (tp.y + c.offsetY - p.y) * m.y;
                p.scaleX += (tp.scaleX + c.offsetScaleX - p.scaleX) * m.scaleX;
                p.scaleY += (tp.scaleY + c.offsetScaleY - p.scaleY) * m.scaleY;
                p.shearY += (tp.shearY + c.offsetShearY - p.shearY) * m.shearY;
            }
            recompute(i);
            continue;
        }
        AffineTransform w = b.world;
        const AffineTransform& tw = t.world;
        // A mirrored target turns the offsets the other way.
        const float flip = det(tw) < 0 ? -1.f : 1.f;
        if (m.rotate != 0.f) {
            float r = angleOf(xAxis(tw)) + c.offsetRotation * flip;
            if (!c.relative) r -= angleOf(xAxis(w));
            r = wrap180(r) * m.rotate * kDegToRad;
            const float cs = std::cos(r), sn = std::sin(r);
            w = AffineTransform{cs, sn, -sn, cs, 0, 0}.concat(w);
            w.tx = b.world.tx, w.ty = b.world.ty;
        }
        if (m.x != 0.f || m.y != 0.f) {
            const Vec2 point = tw.apply({c.offsetX, c.offsetY});
            if (c.relative) {
                w.tx += point.x * m.x, w.ty += point.y * m.y;
            } else {
                w.tx += (point.x - w.tx) * m.x, w.ty += (point.y - w.ty) * m.y;
            }
        }
        const auto rescale = [&](Vec2 axis, Vec2 targetAxis, float offset, float mix) {
            const float len = axis.length();
            if (mix == 0.f || len < kTiny) return axis;
            const float want = c.relative ? len * ((targetAxis.length() - 1 + offset) * mix + 1)
                                          : len + (targetAxis.length() - len + offset) * mix;
            return axis * (want / len);
        };
        const Vec2 x = rescale(xAxis(w), xAxis(tw), c.offsetScaleX, m.scaleX);
        Vec2 y = rescale(yAxis(w), yAxis(tw), c.offsetScaleY, m.scaleY);
        if (m.shearY != 0.f) {
            // The y axis's angle to the x axis moves to the target's.
            const float targetShear = angleOf(yAxis(tw)) - angleOf(xAxis(tw));
            const float own = angleOf(y) - angleOf(x);
            const float want = c.relative ? wrap180(targetShear - 90.f + c.offsetShearY)
                                          : wrap180(targetShear - own + c.offsetShearY);
            y = direction(angleOf(y) + want * m.shearY) * y.length();
        }
        w.a = x.x, w.b = x.y, w.c = y.x, w.d = y.y;
        b.world = w;
        b.pose = localFromWorld(*b.data, b.pose, pw, w);
    }
}

}  // namespace eng
