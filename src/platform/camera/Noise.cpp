#include "platform/camera/Noise.h"

#include <cmath>

namespace eng {
namespace {
// Gradient in [-1, 1] of a lattice point, from an integer hash.
float Gradient(int64_t i, uint32_t channel) {
    uint64_t h = uint64_t(i) * 0x9E3779B97F4A7C15ull ^ (uint64_t(channel) + 1) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return float(h >> 40) / float(1u << 23) - 1.0f;
}
}  // namespace

float GradientNoise1D(double t, uint32_t channel) {
    double fl = std::floor(t);
    auto i = int64_t(fl);
    float f = float(t - fl);
    float a = Gradient(i, channel) * f;
    float b = Gradient(i + 1, channel) * (f - 1.0f);
    float s = f * f * f * (f * (f * 6 - 15) + 10);  // quintic fade: smooth first and second derivatives
    return 2.0f * (a + (b - a) * s);
}

float FractalNoise1D(double t, uint32_t channel) {
    return (GradientNoise1D(t, channel) + 0.5f * GradientNoise1D(t * 2.03 + 17.0, channel + 101)) / 1.5f;
}

}  // namespace eng
