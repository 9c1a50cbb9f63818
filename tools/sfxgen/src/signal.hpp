#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// A mono signal at kRate, nominally in [-1, 1].
using Buffer = std::vector<float>;

inline std::size_t toSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kRate + 0.5);
}
inline double toSeconds(std::size_t samples) {
    return static_cast<double>(samples) / kRate;
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

Buffer makeBuffer(double seconds);
// Adds src into dst starting at the given time; dst grows when src runs past its end.
void mixAt(Buffer& dst, const Buffer& src, double atSeconds, double gain = 1.0);
void mix(Buffer& dst, const Buffer& src, double gain = 1.0);
void scale(Buffer& b, double gain);
double peakOf(const Buffer& b);
double rmsOf(const Buffer& b);
void fadeIn(Buffer& b, double seconds);
void fadeOut(Buffer& b, double seconds);
void resize(Buffer& b, double seconds);
// Scales to reach the peak level, unless that would make it louder than the rms level (both in dBFS).
void normalise(Buffer& b, double peakDb, double maxRmsDb = 0.0);
// Drops a slowly moving offset that would waste headroom and thump at the start of playback.
void removeDc(Buffer& b);

}  // namespace sfx
