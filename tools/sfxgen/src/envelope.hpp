#pragma once

#include <algorithm>
#include <cmath>

namespace sfx {

// Envelopes as plain functions of time in seconds; all return 0 .. 1.

inline double expDecay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

// Quick (quadratic) rise over `attack`, then an exponential decay with time constant `tau`.
inline double hit(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) {
        const double x = t / attack;
        return x * x;
    }
    return std::exp(-(t - attack) / tau);
}

// Attack, decay to sustain while the gate is held, release after it.
inline double adsr(double t, double a, double d, double s, double r, double gate) {
    if (t < 0.0) return 0.0;
    auto held = [&](double x) {
        if (x < a) return x / a;
        if (x < a + d) return 1.0 - (1.0 - s) * (x - a) / d;
        return s;
    };
    if (t < gate) return held(t);
    const double level = held(gate);
    return t < gate + r ? level * (1.0 - (t - gate) / r) : 0.0;
}

// Smooth rise and fall over [start, end], peaking at `peak` (0 .. 1 of the span).
inline double swell(double t, double start, double end, double peak = 0.5) {
    if (t <= start || t >= end) return 0.0;
    const double x = (t - start) / (end - start);
    const double y = x < peak ? x / peak : (1.0 - x) / (1.0 - peak);
    return y * y * (3.0 - 2.0 * y);
}

inline double lerp(double a, double b, double x) {
    return a + (b - a) * x;
}
// Exponential interpolation, for frequencies.
inline double glide(double from, double to, double x) {
    return from * std::pow(to / from, std::clamp(x, 0.0, 1.0));
}

}  // namespace sfx
