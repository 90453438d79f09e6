// A bezier's time runs monotonically from t0 to t1 (the loader keeps its control times inside
// the segment), so the curve parameter for a time has one solution, found by Newton's method
// kept safe by a shrinking bracket.
#include "platform/skeleton/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CurveTimeline::addKey(float time, const float* values) {
    times_.push_back(time);
    values_.insert(values_.end(), values, values + channels_);
    curves_.resize(curves_.size() + channels_);
}

int CurveTimeline::keyBefore(float t) const {
    const auto it = std::upper_bound(times_.begin(), times_.end(), t);
    return static_cast<int>(it - times_.begin()) - 1;
}

float CurveTimeline::sample(size_t channel, float t, int key) const {
    const size_t i = static_cast<size_t>(key);
    const float v0 = value(i, channel);
    if (i + 1 >= times_.size()) return v0;
    const float t0 = times_[i], t1 = times_[i + 1];
    if (t1 <= t0) return value(i + 1, channel);
    const float v1 = value(i + 1, channel);
    const Curve& c = curve(i, channel);
    switch (c.kind) {
        case Curve::Kind::Stepped:
            return v0;
        case Curve::Kind::Bezier:
            return bezierAt(c, t0, v0, t1, v1, t);
        case Curve::Kind::Linear:
            break;
    }
    return v0 + (v1 - v0) * std::clamp((t - t0) / (t1 - t0), 0.f, 1.f);
}

float CurveTimeline::progress(size_t channel, float t, int key) const {
    const size_t i = static_cast<size_t>(key);
    if (i + 1 >= times_.size()) return 0.f;
    const float t0 = times_[i], t1 = times_[i + 1];
    if (t1 <= t0) return 1.f;
    const Curve& c = curve(i, channel);
    switch (c.kind) {
        case Curve::Kind::Stepped:
            return 0.f;
        case Curve::Kind::Bezier:
            return bezierAt(c, t0, 0.f, t1, 1.f, t);
        case Curve::Kind::Linear:
            break;
    }
    return std::clamp((t - t0) / (t1 - t0), 0.f, 1.f);
}

float bezierAt(const Curve& c, float t0, float v0, float t1, float v1, float t) {
    // Power form of x(s) - t: ((a s + b) s + k) s + d.
    const float a = t1 - t0 + 3 * (c.cx1 - c.cx2), b = 3 * (t0 - 2 * c.cx1 + c.cx2);
    const float k = 3 * (c.cx1 - t0), d = t0 - t;
    // Newton's steps from the straight-line guess, kept inside a bracket that halves when a
    // step would leave it (flat stretches of the curve).
    float lo = 0, hi = 1, s = std::clamp((t - t0) / (t1 - t0), 0.f, 1.f);
    for (int i = 0; i < 8; ++i) {
        const float x = ((a * s + b) * s + k) * s + d;
        if (x == 0) break;
        if (x < 0) {
            lo = s;
        } else {
            hi = s;
        }
        const float slope = (3 * a * s + 2 * b) * s + k;
        float next = slope > 0 ? s - x / slope : -1.f;
        if (next < lo || next > hi) next = (lo + hi) * 0.5f;
        if (std::fabs(next - s) < 1e-6f) {
            s = next;
            break;
        }
        s = next;
    }
    const float u = 1 - s;
    return u * u * u * v0 + 3 * u * u * s * c.cy1 + 3 * u * s * s * c.cy2 + s * s * s * v1;
}

}  // namespace eng
