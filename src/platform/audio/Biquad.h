#pragma once
// A two-pole low-pass filter (Butterworth response, 12 dB per octave) on interleaved stereo, transposed
// direct form II. Internal to the mixer.
#include <cmath>
#include <numbers>

namespace eng {

struct StereoBiquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1[2] = {0, 0}, z2[2] = {0, 0};

    void SetLowpass(double cutoffHz, double sampleRate) {
        const double q = std::numbers::sqrt2 / 2;
        const double w0 = 2 * std::numbers::pi * cutoffHz / sampleRate;
        const double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = float((1 - c) / 2 / a0);
        b1 = float((1 - c) / a0);
        b2 = b0;
        a1 = float(-2 * c / a0);
        a2 = float((1 - alpha) / a0);
    }

    void Process(float* lr, int frames) {
        for (int ch = 0; ch < 2; ++ch) {
            float s1 = z1[ch], s2 = z2[ch];
            for (int i = 0; i < frames; ++i) {
                float& x = lr[2 * i + ch];
                const float y = b0 * x + s1;
                s1 = b1 * x - a1 * y + s2;
                s2 = b2 * x - a2 * y;
                x = y;
            }
            // Flush decaying tails before they turn denormal.
            z1[ch] = std::abs(s1) < 1e-20f ? 0.0f : s1;
            z2[ch] = std::abs(s2) < 1e-20f ? 0.0f : s2;
        }
    }
};

}  // namespace eng
