/*
 * Filters that take one sample at a time and keep their memory in the object, plus helpers that
 * run a fixed filter over a whole buffer. An object therefore serves one signal, fed in order; the
 * helpers build a new one per call and so start from rest. Biquad fixes its coefficients when it
 * is made, while Svf takes cutoff and q with every sample and OnePoleLow can be retuned between
 * samples.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "signal.hpp"

namespace sfx {

// Fixed biquad (RBJ cookbook), transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(double freq, double q = 0.707) { return design(Kind::Low, freq, q, 0.0); }
    static Biquad highpass(double freq, double q = 0.707) { return design(Kind::High, freq, q, 0.0); }
    // Unity gain at the centre frequency.
    static Biquad bandpass(double freq, double q) { return design(Kind::Band, freq, q, 0.0); }
    static Biquad peak(double freq, double q, double gainDb) { return design(Kind::Peak, freq, q, gainDb); }

    double process(double x) {
        const double y = b0_ * x + z1_;
        // Uses z2_ from the previous sample, so it has to run before z2_ is updated.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    // The state is kept afterwards, so a signal can be run in consecutive pieces.
    void run(Buffer& b) {
        for (float& s : b) s = static_cast<float>(process(s));
    }

private:
    enum class Kind { Low, High, Band, Peak };
    static Biquad design(Kind kind, double freq, double q, double gainDb) {
        // Keeps the cutoff above 0 and below half the sample rate, where sin(w) would vanish and
        // take the damping term alpha with it. q is not limited here and must be positive.
        freq = std::clamp(freq, 5.0, kRate * 0.49);
        const double w = kTwoPi * freq / kRate;
        const double cw = std::cos(w), sw = std::sin(w);
        const double alpha = sw / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
            case Kind::Low:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = (1 - cw) / 2;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case Kind::High:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = (1 + cw) / 2;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case Kind::Band:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case Kind::Peak: {
                // The gain enters both numerator and denominator, so the centre is scaled by a
                // squared: 6 dB gives a = 1.41 and a gain of about 2, and 0 dB leaves the signal
                // unchanged.
                const double a = std::pow(10.0, gainDb / 40.0);
                b0 = 1 + alpha * a;
                b1 = -2 * cw;
                b2 = 1 - alpha * a;
                a0 = 1 + alpha / a;
                a1 = -2 * cw;
                a2 = 1 - alpha / a;
                break;
            }
        }
        Biquad f;
        // Dividing by a0 here lets process leave it out.
        f.b0_ = b0 / a0;
        f.b1_ = b1 / a0;
        f.b2_ = b2 / a0;
        f.a1_ = a1 / a0;
        f.a2_ = a2 / a0;
        return f;
    }

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// State-variable filter (topology-preserving transform): stays stable while its cutoff is swept every sample.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double freq, double q) {
        // Most callers hold the cutoff still; the tangent is only worked out again when it moves.
        if (freq != freq_ || q != q_) {
            // Stores the values as passed, before clamping, so a steady out-of-range cutoff still
            // matches on the next call.
            freq_ = freq;
            q_ = q;
            const double g = std::tan(kPi * std::clamp(freq, 5.0, kRate * 0.45) / kRate);
            k_ = 1.0 / std::max(q, 0.05);
            a1_ = 1.0 / (1.0 + g * (g + k_));
            a2_ = g * a1_;
            a3_ = g * a2_;
        }
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // Both states move only after v1 and v2 have been worked out from the old ones.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        // The three outputs add up to the input as low + k_ * band + high = x.
        return {v2, v1, x - k_ * v1 - v2};
    }
    // Each of these calls advances the filter by one sample, so use process when more than one
    // output is needed for the same input.
    double low(double x, double f, double q = 0.707) { return process(x, f, q).low; }
    double high(double x, double f, double q = 0.707) { return process(x, f, q).high; }
    // Band output scaled to unity gain at the centre.
    double band(double x, double f, double q) { return process(x, f, q).band / std::max(q, 0.05); }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
    // Negative start values make the first call with an ordinary cutoff compute the coefficients.
    double freq_ = -1.0, q_ = -1.0;
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

class OnePoleLow {
public:
    explicit OnePoleLow(double freq) { set(freq); }
    // Leaves y_ alone, so the cutoff can change mid-signal without a restart.
    void set(double freq) { a_ = std::exp(-kTwoPi * std::clamp(freq, 1.0, kRate * 0.49) / kRate); }
    double process(double x) {
        y_ = x + a_ * (y_ - x);
        return y_;
    }

private:
    double a_ = 0.0, y_ = 0.0;
};

class OnePoleHigh {
public:
    explicit OnePoleHigh(double freq) : lp_(freq) {}
    // What the low-pass removes is the output, so a constant input settles to 0.
    double process(double x) { return x - lp_.process(x); }

private:
    OnePoleLow lp_;
};

// Whole-buffer helpers for fixed filters.
inline void lowpass(Buffer& b, double freq, double q = 0.707) {
    Biquad::lowpass(freq, q).run(b);
}
inline void highpass(Buffer& b, double freq, double q = 0.707) {
    Biquad::highpass(freq, q).run(b);
}
inline void bandpass(Buffer& b, double freq, double q) {
    Biquad::bandpass(freq, q).run(b);
}
inline void peakEq(Buffer& b, double freq, double q, double gainDb) {
    Biquad::peak(freq, q, gainDb).run(b);
}

}  // namespace sfx
