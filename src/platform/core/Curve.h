#pragma once
// Keyframed curves with Hermite tangents, clamped beyond the first and last keys.
#include <vector>

namespace eng {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // Straight line from (t0, v0) to (t1, v1), tangents along it.
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;
    // Time of the last key (0 for an empty curve).
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace eng
