/*
 * Evaluates a curve by finding the two keys around a time and blending their values and slopes
 * with the cubic Hermite basis. The search needs keys sorted by time, which SetKeys ensures for
 * the constructor too.
 */
#include "platform/core/Curve.h"

#include <algorithm>

namespace eng {

Curve::Curve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys that share a time keep their given order.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, s, s}, {t1, v1, s, s}});
}
Curve Curve::Constant(float t0, float t1, float v) {
    return Curve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float u = (t - a.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are slopes per unit of time, hence the dt. Linear(0, 0, 2, 4) at t = 1 gives 0.5 +
    // 2 - 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
