/*
 * Basic operations on sample buffers: mixing, fading, measuring and levelling. They work in place
 * on the caller's buffer and convert seconds with toSamples, so a negative time counts as 0. Sums
 * are formed in double and stored back as float.
 */
#include "signal.hpp"

#include <algorithm>

namespace sfx {

Buffer makeBuffer(double seconds) {
    return Buffer(toSamples(seconds), 0.0f);
}

void mixAt(Buffer& dst, const Buffer& src, double atSeconds, double gain) {
    const std::size_t start = toSamples(atSeconds);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

void mix(Buffer& dst, const Buffer& src, double gain) {
    mixAt(dst, src, 0.0, gain);
}

void scale(Buffer& b, double gain) {
    for (float& s : b) s = static_cast<float>(s * gain);
}

double peakOf(const Buffer& b) {
    double p = 0.0;
    for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

double rmsOf(const Buffer& b) {
    // An empty buffer would otherwise divide zero by zero.
    if (b.empty()) return 0.0;
    double sum = 0.0;
    for (float s : b) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(b.size()));
}

void fadeIn(Buffer& b, double seconds) {
    const std::size_t n = std::min(toSamples(seconds), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Starts at exactly 0 for i = 0; squaring t makes the rise gentle at first.
        const double t = static_cast<double>(i) / static_cast<double>(n);
        b[i] = static_cast<float>(b[i] * t * t);
    }
}

void fadeOut(Buffer& b, double seconds) {
    const std::size_t n = std::min(toSamples(seconds), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // i + 1 makes t reach 1 on the last sample, so the buffer ends at exactly 0. With n = 441,
        // k runs over the final 441 samples.
        const double t = static_cast<double>(i + 1) / static_cast<double>(n);
        const std::size_t k = b.size() - 1 - (n - 1 - i);
        b[k] = static_cast<float>(b[k] * (1.0 - t) * (1.0 - t));
    }
}

void resize(Buffer& b, double seconds) {
    b.resize(toSamples(seconds), 0.0f);
}

void normalise(Buffer& b, double peakDb, double maxRmsDb) {
    const double peak = peakOf(b);
    // Silence has no peak to scale from and is left as it is.
    if (peak <= 0.0) return;
    double gain = dbToGain(peakDb) / peak;
    const double rms = rmsOf(b);
    // The smaller gain wins. For -6 and -20 dB, a peak of 0.5 asks for about 1.0 and an rms of 0.2
    // for 0.5, so the peak ends near 0.25. A ceiling of 0 dB switches the limit off.
    if (maxRmsDb < 0.0 && rms > 0.0) gain = std::min(gain, dbToGain(maxRmsDb) / rms);
    scale(b, gain);
}

void removeDc(Buffer& b) {
    // One-pole high-pass at about 8 Hz, run forward and backward so the result has no phase shift.
    const double r = 1.0 - kTwoPi * 8.0 / kRate;
    for (int pass = 0; pass < 2; ++pass) {
        double x1 = 0.0, y1 = 0.0;
        for (std::size_t n = 0; n < b.size(); ++n) {
            const std::size_t i = pass == 0 ? n : b.size() - 1 - n;
            const double x = b[i];
            const double y = x - x1 + r * y1;
            // Keeps the unfiltered input, since b[i] is overwritten in the same step.
            x1 = x;
            y1 = y;
            b[i] = static_cast<float>(y);
        }
    }
}

}  // namespace sfx
