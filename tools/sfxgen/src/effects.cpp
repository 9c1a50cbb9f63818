/*
 * Changes whole sample buffers in place, with a few shaping functions that work on single values.
 * The delay-based effects with feedback first lengthen the buffer with silence, then run sample by
 * sample, so the added part fills with their decay. Their delay lines and filter states are local
 * to the call, so each call starts from silence and nothing carries over between buffers.
 */
#include "effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace sfx {

namespace {

class Comb {
public:
    // At least one slot, so that process always has a sample to read even if the scaled length
    // comes to 0.
    explicit Comb(std::size_t length) : buf_(std::max<std::size_t>(length, 1), 0.0f) {}
    double process(double x, double feedback, double damp) {
        const double y = buf_[pos_];
        // One-pole low-pass in the feedback path: damp 0 passes y unchanged, while damp 1 holds
        // store_ at 0 and stops the feedback.
        store_ = y * (1.0 - damp) + store_ * damp;
        buf_[pos_] = static_cast<float>(x + store_ * feedback);
        if (++pos_ == buf_.size()) pos_ = 0;
        return y;
    }

private:
    Buffer buf_;
    std::size_t pos_ = 0;
    double store_ = 0.0;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : buf_(std::max<std::size_t>(length, 1), 0.0f) {}
    double process(double x) {
        const double bufOut = buf_[pos_];
        // A single 1 at the input comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one
        // buffer length apart.
        buf_[pos_] = static_cast<float>(x + bufOut * 0.5);
        if (++pos_ == buf_.size()) pos_ = 0;
        return bufOut - x;
    }

private:
    Buffer buf_;
    std::size_t pos_ = 0;
};

}  // namespace

void reverb(Buffer& b, const ReverbSettings& s, double tail) {
    b.resize(b.size() + toSamples(tail), 0.0f);
    // Mutually prime delay lengths at 44.1 kHz, from the classic tuning.
    constexpr std::array<int, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<int, 4> allpassLengths{556, 441, 341, 225};
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    for (int len : combLengths) combs.emplace_back(static_cast<std::size_t>(len * s.spread));
    for (int len : allpassLengths) allpasses.emplace_back(static_cast<std::size_t>(len * s.spread));
    const std::size_t pre = toSamples(s.predelay);
    // The extra slot lets the loop write, step and then read the oldest sample. With pre = 2 the
    // read slot was written two samples ago; with pre = 0 it is the one just written.
    Buffer delayed(pre + 1, 0.0f);
    std::size_t dpos = 0;
    // The cap below 1 makes the comb loops die away.
    const double feedback = std::clamp(s.size, 0.0, 0.985);
    const double damp = std::clamp(s.damping, 0.0, 1.0);
    for (float& sample : b) {
        const double dry = sample;
        delayed[dpos] = sample;
        dpos = (dpos + 1) % delayed.size();
        const double in = delayed[dpos] * 0.015;
        double acc = 0.0;
        for (Comb& c : combs) acc += c.process(in, feedback, damp);
        for (Allpass& a : allpasses) acc = a.process(acc);
        sample = static_cast<float>(dry * s.dry + acc * s.wet * 3.0);
    }
}

void echo(Buffer& b, double delaySeconds, double feedback, double wet, double dampHz, double tail) {
    b.resize(b.size() + toSamples(tail), 0.0f);
    const std::size_t d = std::max<std::size_t>(toSamples(delaySeconds), 1);
    Buffer line(d, 0.0f);
    std::size_t pos = 0;
    const double a = std::exp(-kTwoPi * dampHz / kRate);
    double lp = 0.0;
    for (float& sample : b) {
        const double delayedOut = line[pos];
        lp = delayedOut + a * (lp - delayedOut);
        // Has to come before sample is overwritten, or the wet output would enter the loop as
        // well. Repeats fade only if feedback is below 1 in size.
        line[pos] = static_cast<float>(sample + lp * feedback);
        pos = (pos + 1) % d;
        sample = static_cast<float>(sample + lp * wet);
    }
}

double softClip(double x, double drive) {
    // Dividing by tanh(drive) maps 1 to 1, so drive must not be 0.
    return std::tanh(x * drive) / std::tanh(drive);
}

void saturate(Buffer& b, double drive) {
    for (float& s : b) s = static_cast<float>(softClip(s, drive));
}

double fold(double x) {
    // Triangle-shaped folding, continuous for any input.
    const double t = std::fmod(std::fabs(x + 1.0), 4.0);
    // For example, x = 1.5 gives t = 2.5 and folds back to 0.5.
    return (t < 2.0 ? t : 4.0 - t) - 1.0;
}

void warble(Buffer& b, double depthSeconds, double rateHz, double phase) {
    // A copy is needed because the loop reads earlier samples that it has already replaced in b.
    const Buffer in = b;
    const double depth = depthSeconds * kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = toSeconds(i);
        const double pos = static_cast<double>(i) - depth * (1.0 + std::sin(kTwoPi * (rateHz * t + phase)));
        if (pos < 0.0) {
            b[i] = 0.0f;
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(k);
        const double a = in[k];
        const double c = k + 1 < in.size() ? in[k + 1] : 0.0;
        b[i] = static_cast<float>(a + (c - a) * frac);
    }
}

void crush(Buffer& b, int bits, int holdSamples) {
    const double steps = std::pow(2.0, bits - 1);
    double held = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The first test also keeps a hold of 0 away from the modulo.
        if (holdSamples <= 1 || i % static_cast<std::size_t>(holdSamples) == 0)
            held = std::round(b[i] * steps) / steps;
        b[i] = static_cast<float>(held);
    }
}

}  // namespace sfx
