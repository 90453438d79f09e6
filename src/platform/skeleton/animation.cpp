// Applying an animation at a time: each timeline finds its key with a binary search and
// writes its value over the state; keys after the last hold its value.
#include "platform/skeleton/animation.h"

#include <algorithm>

#include "platform/skeleton/skeleton_data.h"

namespace eng {

namespace {

// Poses a skeleton at time t by writing timeline values into a PoseState. Each timeline uses its
// last key at or before t; with none, it leaves the state as it was. keyIndex does this for plain
// time lists, which must ascend: for times 0, 0.5 and 1, t = 0.5 gives 1 and t = -1 gives -1.
// applyAttachments writes only attachment names, while apply takes the shown attachments as input
// and writes the rest. finish sorts the events and sets the duration, so it belongs after the keys
// are filled in.
int keyIndex(const std::vector<float>& times, float t) {
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

float& channelOf(Color4F& c, size_t i) {
    return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
}

// Values are relative to the setup pose: offsets are added and scales multiplied. Working from
// base rather than out keeps repeated calls from accumulating: base rotation 30 with v = 15 gives
// 45 each time, and base scale 2 with v = 0.5 gives 1.
void applyBone(const BoneTimeline& tl, float t, const BonePose& base, BonePose& out) {
    const int key = tl.keys.keyBefore(t);
    if (key < 0) return;
    for (size_t c = 0; c < tl.properties.size(); ++c) {
        const float v = tl.keys.sample(c, t, key);
        switch (tl.properties[c]) {
            case BoneProperty::Rotate:
                out.rotation = base.rotation + v;
                break;
            case BoneProperty::X:
                out.x = base.x + v;
                break;
            case BoneProperty::Y:
                out.y = base.y + v;
                break;
            case BoneProperty::ScaleX:
                out.scaleX = base.scaleX * v;
                break;
            case BoneProperty::ScaleY:
                out.scaleY = base.scaleY * v;
                break;
            case BoneProperty::ShearX:
                out.shearX = base.shearX + v;
                break;
            case BoneProperty::ShearY:
                out.shearY = base.shearY + v;
                break;
        }
    }
}

void applyDeform(const DeformTimeline& tl, float t, std::vector<float>& out) {
    const int key = tl.keys.keyBefore(t);
    if (key < 0) return;
    const std::vector<float>& a = tl.offsets[static_cast<size_t>(key)];
    const float f = tl.keys.progress(0, t, key);
    // At the key itself, or past the last one, there is nothing to blend towards, and reading key
    // + 1 could run off the end.
    if (f <= 0.f || static_cast<size_t>(key) + 1 >= tl.offsets.size()) {
        out = a;
        return;
    }
    const std::vector<float>& b = tl.offsets[static_cast<size_t>(key) + 1];
    out.resize(a.size());
    // Blends each offset linearly: 2 towards 6 at f = 0.25 gives 3. Both keys need equally many
    // offsets, since b is read by a's indices.
    for (size_t i = 0; i < a.size(); ++i) out[i] = a[i] + (b[i] - a[i]) * f;
}

}  // namespace

void Animation::finish() {
    // Stable, so events sharing a time keep their existing order. The duration below also relies
    // on the sort, taking the last event as the latest.
    std::stable_sort(events.begin(), events.end(),
                     [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    // The duration is the latest key of any kind: bones ending at 1.2 and an event at 1.5 give
    // 1.5. Without keys it stays 0.
    float d = 0;
    for (const auto& tl : bones) d = std::max(d, tl.keys.lastTime());
    for (const auto& tl : colors) d = std::max(d, tl.keys.lastTime());
    for (const auto& tl : attachments)
        if (!tl.times.empty()) d = std::max(d, tl.times.back());
    for (const auto& tl : drawOrders)
        if (!tl.times.empty()) d = std::max(d, tl.times.back());
    for (const auto& tl : deforms) d = std::max(d, tl.keys.lastTime());
    for (const auto& tl : iks) d = std::max(d, tl.keys.lastTime());
    for (const auto& tl : transforms) d = std::max(d, tl.keys.lastTime());
    if (!events.empty()) d = std::max(d, events.back().time);
    duration_ = d;
}

void Animation::applyAttachments(float t, PoseState& state) const {
    for (const AttachmentTimeline& tl : attachments) {
        const int key = keyIndex(tl.times, t);
        // The state receives a pointer into this animation's names, so it must not be used after
        // the animation is destroyed or its names change.
        if (key >= 0) state.attachmentNames[tl.slot] = &tl.names[static_cast<size_t>(key)];
    }
}

void Animation::apply(float t, const std::vector<BonePose>& setup,
                      const std::vector<const Attachment*>& shown, PoseState& state) const {
    for (const BoneTimeline& tl : bones) applyBone(tl, t, setup[tl.bone], state.bones[tl.bone]);
    for (const SlotColorTimeline& tl : colors) {
        const int key = tl.keys.keyBefore(t);
        if (key < 0) continue;
        Color4F& c = state.slotColors[tl.slot];
        for (size_t i = 0; i < tl.count; ++i) {
            // A timeline covers count channels starting at first, so first 3 with count 1 changes
            // alpha alone. Samples outside the range are held to it: 1.1 becomes 1.
            channelOf(c, tl.first + i) = std::clamp(tl.keys.sample(i, t, key), 0.f, 1.f);
        }
    }
    for (const DrawOrderTimeline& tl : drawOrders) {
        const int key = keyIndex(tl.times, t);
        if (key < 0) continue;
        const std::vector<size_t>& order = tl.orders[static_cast<size_t>(key)];
        // An empty order means slots in index order. It is filled over the state's current size,
        // so drawOrder must already have one entry per slot.
        if (order.empty()) {
            for (size_t i = 0; i < state.drawOrder.size(); ++i) state.drawOrder[i] = i;
        } else {
            state.drawOrder = order;
        }
    }
    for (const DeformTimeline& tl : deforms) {
        const Attachment* a = shown[tl.slot];
        // Offsets fit one attachment's vertices, so they apply only while the slot shows an
        // attachment whose deformSource is the one keyed; otherwise the slot's deform is left
        // alone.
        if (a && a->deformSource == tl.attachment) applyDeform(tl, t, state.deform[tl.slot]);
    }
    for (const IkTimeline& tl : iks) {
        const int key = tl.keys.keyBefore(t);
        if (key < 0) continue;
        IkPose& ik = state.ik[tl.constraint];
        ik.mix = tl.keys.sample(0, t, key);
        ik.softness = tl.keys.sample(1, t, key);
        const size_t k = static_cast<size_t>(key);
        // Bend direction and the two flags cannot be blended, so they hold the key's value until
        // the next key.
        ik.bendDirection = tl.bendDirection[k];
        ik.compress = tl.compress[k] != 0;
        ik.stretch = tl.stretch[k] != 0;
    }
    for (const TransformTimeline& tl : transforms) {
        const int key = tl.keys.keyBefore(t);
        if (key < 0) continue;
        TransformMix& m = state.transforms[tl.constraint];
        // The channel numbers are a fixed layout: whatever fills these keys must store the six
        // values in this order.
        m.rotate = tl.keys.sample(0, t, key);
        m.x = tl.keys.sample(1, t, key);
        m.y = tl.keys.sample(2, t, key);
        m.scaleX = tl.keys.sample(3, t, key);
        m.scaleY = tl.keys.sample(4, t, key);
        m.shearY = tl.keys.sample(5, t, key);
    }
}

}  // namespace eng
