// Keyframed values and how each goes to the next: linear, stepped (holds until the next key)
// or a cubic bezier whose control points are absolute (time, value) pairs, as the newer
// export format writes them (the loader converts the older 0..1 form).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Curve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;  // seconds, value
};

// Keys of one or more channels sharing their times (x and y of a translation, r g b a).
class CurveTimeline {
  public:
    explicit CurveTimeline(size_t channels = 1) : channels_(channels) {}

    size_t channels() const { return channels_; }
    size_t keyCount() const { return times_.size(); }
    const std::vector<float>& times() const { return times_; }
    float value(size_t key, size_t channel) const { return values_[key * channels_ + channel]; }
    float lastTime() const { return times_.empty() ? 0.f : times_.back(); }

    // Keys must come in time order; a key's curves lead to the next key.
    void addKey(float time, const float* values);
    void setCurve(size_t key, size_t channel, const Curve& c) {
        curves_[key * channels_ + channel] = c;
    }
    const Curve& curve(size_t key, size_t channel) const {
        return curves_[key * channels_ + channel];
    }

    // The key at or before t; -1 when t is before the first key.
    int keyBefore(float t) const;
    // The channel's value at t, given key = keyBefore(t) >= 0; the last key holds after it.
    float sample(size_t channel, float t, int key) const;
    // How far along its segment (0..1, shaped by the segment's curve going from 0 to 1) t is,
    // given key = keyBefore(t) >= 0; 0 after the last key.
    float progress(size_t channel, float t, int key) const;

  private:
    size_t channels_;
    std::vector<float> times_;
    std::vector<float> values_;
    std::vector<Curve> curves_;
};

// Solves the bezier from (t0, v0) over the control points to (t1, v1) at time t.
float bezierAt(const Curve& c, float t0, float v0, float t1, float v1, float t);

}  // namespace eng
