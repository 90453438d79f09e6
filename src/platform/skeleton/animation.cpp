// Keyframe sampling: before the first key its value holds, after the last key the last value
// holds, in between the two neighbours are mixed linearly.
#include "platform/skeleton/animation.h"

#include <algorithm>

namespace eng {

namespace {

// Index of the last key whose time is <= t (0 when t is before every key).
template <typename Key>
size_t keyBefore(const std::vector<Key>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// Fraction between key i and key i + 1, or -1 when t is outside (hold key i).
template <typename Key>
float mixAt(const std::vector<Key>& keys, size_t i, float t) {
    if (i + 1 >= keys.size() || t <= keys[i].time) return -1.f;
    const float span = keys[i + 1].time - keys[i].time;
    if (span <= 0.f) return -1.f;
    return std::clamp((t - keys[i].time) / span, 0.f, 1.f);
}

float sampleAngle(const std::vector<AngleKey>& keys, float t) {
    const size_t i = keyBefore(keys, t);
    const float f = mixAt(keys, i, t);
    if (f < 0.f) return keys[i].angle;
    return keys[i].angle + (keys[i + 1].angle - keys[i].angle) * f;
}

void samplePair(const std::vector<PairKey>& keys, float t, float& x, float& y) {
    const size_t i = keyBefore(keys, t);
    const float f = mixAt(keys, i, t);
    if (f < 0.f) {
        x = keys[i].x, y = keys[i].y;
        return;
    }
    x = keys[i].x + (keys[i + 1].x - keys[i].x) * f;
    y = keys[i].y + (keys[i + 1].y - keys[i].y) * f;
}

template <typename Key>
void sortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Animation::Animation(std::string name, std::vector<BoneTimeline> timelines)
    : name_(std::move(name)), timelines_(std::move(timelines)) {
    for (BoneTimeline& tl : timelines_) {
        sortByTime(tl.rotate);
        sortByTime(tl.translate);
        sortByTime(tl.scale);
        if (!tl.rotate.empty()) duration_ = std::max(duration_, tl.rotate.back().time);
        if (!tl.translate.empty()) duration_ = std::max(duration_, tl.translate.back().time);
        if (!tl.scale.empty()) duration_ = std::max(duration_, tl.scale.back().time);
    }
}

void Animation::apply(float t, const std::vector<BonePose>& setup,
                      std::vector<BonePose>& pose) const {
    for (const BoneTimeline& tl : timelines_) {
        if (tl.bone >= pose.size() || tl.bone >= setup.size()) continue;
        const BonePose& base = setup[tl.bone];
        BonePose& out = pose[tl.bone];
        if (!tl.rotate.empty()) out.rotation = base.rotation + sampleAngle(tl.rotate, t);
        if (!tl.translate.empty()) {
            float x, y;
            samplePair(tl.translate, t, x, y);
            out.x = base.x + x;
            out.y = base.y + y;
        }
        if (!tl.scale.empty()) {
            float x, y;
            samplePair(tl.scale, t, x, y);
            out.scaleX = base.scaleX * x;
            out.scaleY = base.scaleY * y;
        }
    }
}

}  // namespace eng
