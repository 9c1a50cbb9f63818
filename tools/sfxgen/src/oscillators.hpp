#pragma once

#include <cmath>

#include "rng.hpp"
#include "signal.hpp"

namespace sfx {

// Phase in [0, 1); the caller advances it by the instantaneous frequency, so pitch sweeps stay continuous.
class Phasor {
public:
    explicit Phasor(double phase = 0.0) : phase_(phase) {}
    // Returns the phase before the step.
    double step(double freq) {
        const double p = phase_;
        phase_ += freq / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }
    double phase() const { return phase_; }

private:
    double phase_;
};

inline double sineAt(double phase) {
    return std::sin(kTwoPi * phase);
}

// Polynomial band-limited step, to keep saws and pulses from aliasing into hiss at high pitches.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Saw {
public:
    explicit Saw(double phase = 0.0) : ph_(phase) {}
    double next(double freq) {
        const double dt = freq / kRate;
        const double p = ph_.step(freq);
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    }

private:
    Phasor ph_;
};

class Pulse {
public:
    explicit Pulse(double phase = 0.0) : ph_(phase) {}
    double next(double freq, double width = 0.5) {
        const double dt = freq / kRate;
        const double p = ph_.step(freq);
        double v = p < width ? 1.0 : -1.0;
        v += polyBlep(p, dt);
        double q = p - width;
        q -= std::floor(q);
        v -= polyBlep(q, dt);
        return v;
    }

private:
    Phasor ph_;
};

class Sine {
public:
    explicit Sine(double phase = 0.0) : ph_(phase) {}
    double next(double freq) { return sineAt(ph_.step(freq)); }

private:
    Phasor ph_;
};

inline double triangleAt(double phase) {
    return 1.0 - 4.0 * std::fabs(phase - 0.5);
}

// Pink noise by Paul Kellet's economy filter: a softer, more natural hiss than white noise.
class PinkNoise {
public:
    double next(Rng& rng) {
        const double w = rng.bipolar();
        b0_ = 0.99765 * b0_ + w * 0.0990460;
        b1_ = 0.96300 * b1_ + w * 0.2965164;
        b2_ = 0.57000 * b2_ + w * 1.0526913;
        return (b0_ + b1_ + b2_ + w * 0.1848) * 0.2;
    }

private:
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0;
};

// Brown (red) noise: leaky integrated white noise, for rumbles.
class BrownNoise {
public:
    double next(Rng& rng) {
        y_ = 0.997 * y_ + rng.bipolar() * 0.06;
        return y_;
    }

private:
    double y_ = 0.0;
};

// Smooth random control signal: a new random target at the given rate, cosine-interpolated.
class Drift {
public:
    Drift(Rng& rng, double rateHz) : rate_(rateHz), a_(rng.bipolar()), b_(rng.bipolar()) {}
    double next(Rng& rng) {
        t_ += rate_ / kRate;
        if (t_ >= 1.0) {
            t_ -= 1.0;
            a_ = b_;
            b_ = rng.bipolar();
        }
        const double w = 0.5 - 0.5 * std::cos(kPi * t_);
        return a_ + (b_ - a_) * w;
    }

private:
    double rate_;
    double t_ = 0.0;
    double a_, b_;
};

}  // namespace sfx
