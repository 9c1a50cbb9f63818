/*
 * Turns listener and source positions into left and right gains: distance attenuation first, then,
 * unless that is already zero, the pan gains scaled by it.
 */
#include "platform/audio/Spatial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::spatial {

// With near 2 and far 10 the fade starts at 8; at distance 9 the inverse law gives 2/9, the fade
// halves it, and the result is about 0.11.
float Attenuation(float d, float nearDistance, float farDistance) {
    const float nearD = std::max(nearDistance, 1e-3f);
    if (!(d < farDistance)) return 0.0f;
    if (d <= nearD) return 1.0f;
    float g = nearD / d;
    const float fadeStart = farDistance - kFadeShare * std::max(0.0f, farDistance - nearD);
    if (d > fadeStart && farDistance > fadeStart) {
        const float t = (d - fadeStart) / (farDistance - fadeStart);
        g *= 1.0f - t * t * (3.0f - 2.0f * t);  // smoothstep down to 0 at far
    }
    return g;
}

float Pan(Vec2 offset, float nearDistance) {
    const float d = std::max(offset.Magnitude(), std::max(nearDistance, 1e-3f));
    return std::clamp(offset.x / d, -1.0f, 1.0f) * kMaxPan;
}

// At pan 0.8 theta is about 1.41, so left is about 0.22, while right would be 1.40 and is capped
// at 1.
SpatialGains PanGains(float pan) {
    const float theta = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * float(std::numbers::pi / 4);
    const float k = std::numbers::sqrt2_v<float>;
    return {std::min(1.0f, k * std::cos(theta)), std::min(1.0f, k * std::sin(theta))};
}

SpatialGains Gains(Vec2 listener, Vec2 source, float nearDistance, float farDistance) {
    const Vec2 offset = source - listener;
    const float a = Attenuation(offset.Magnitude(), nearDistance, farDistance);
    if (a <= 0) return {0, 0};
    SpatialGains g = PanGains(Pan(offset, nearDistance));
    return {g.left * a, g.right * a};
}

}  // namespace eng::spatial
