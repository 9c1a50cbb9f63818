#include "platform/audio/Resample.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {
constexpr int kZeroCrossings = 32;  // on each side of the centre tap
constexpr int kTableSteps = 512;    // per zero crossing
// The pass band ends a little below the lower Nyquist frequency, so that the transition band lies under it.
constexpr double kPassBand = 0.92;

// Windowed sinc (Blackman) over [0, kZeroCrossings] zero crossings, sampled finely; read by interpolation.
const std::vector<float>& Kernel() {
    static const std::vector<float> table = [] {
        std::vector<float> t(size_t(kZeroCrossings * kTableSteps + 2), 0.0f);
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            const double x = double(i) / kTableSteps;
            const double u = x / kZeroCrossings;
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double w = u >= 1 ? 0.0
                                    : 0.42 + 0.5 * std::cos(std::numbers::pi * u) +
                                          0.08 * std::cos(2 * std::numbers::pi * u);
            t[i] = float(sinc * w);
        }
        return t;
    }();
    return table;
}
}  // namespace

std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    if (channels < 1 || fromRate <= 0 || toRate <= 0 || fromRate == toRate) return in;
    const std::vector<float>& kernel = Kernel();
    const long inFrames = long(in.size()) / channels;
    const double ratio = double(toRate) / double(fromRate);
    const long outFrames = long(std::llround(double(inFrames) * ratio));
    // Cut-off as a share of the input's Nyquist frequency: going down, it follows the new one.
    const double cutoff = std::min(1.0, ratio) * kPassBand;
    const double halfWidth = kZeroCrossings / cutoff;  // in input frames
    std::vector<float> out(size_t(outFrames) * size_t(channels), 0.0f);
    double acc[2];
    for (long n = 0; n < outFrames; ++n) {
        const double t = double(n) / ratio;
        const long k0 = std::max(0L, long(std::floor(t - halfWidth)) + 1);
        const long k1 = std::min(inFrames - 1, long(std::floor(t + halfWidth)));
        acc[0] = acc[1] = 0;
        for (long k = k0; k <= k1; ++k) {
            const double x = std::abs(t - double(k)) * cutoff * kTableSteps;
            const size_t i = size_t(x);
            const double f = x - double(i);
            const double w = cutoff * (kernel[i] + (kernel[i + 1] - kernel[i]) * f);
            for (int c = 0; c < channels && c < 2; ++c)
                acc[c] += w * in[size_t(k) * size_t(channels) + size_t(c)];
        }
        for (int c = 0; c < channels && c < 2; ++c)
            out[size_t(n) * size_t(channels) + size_t(c)] = float(acc[c]);
    }
    return out;
}

}  // namespace eng
