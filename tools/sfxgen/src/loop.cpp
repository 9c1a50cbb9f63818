/*
 * Turns two rendered layers into one buffer that repeats without a seam, and helps recipes keep
 * the periodic layer truly periodic. A recipe snaps tones with periodicHz, repeats events with
 * placePeriodic and modulates with PeriodicLfo, then seamlessLoop drops the preroll and blends the
 * tail into the head. The same LoopSpec must go to each call, since periods and offsets come from
 * it.
 */
#include "loop.hpp"

#include <algorithm>
#include <cmath>

namespace sfx {

Buffer seamlessLoop(const Buffer& periodic, const Buffer& texture, const LoopSpec& spec) {
    const std::size_t pre = toSamples(spec.preroll);
    const std::size_t len = toSamples(spec.length);
    const std::size_t xf = std::min(toSamples(spec.crossfade), len);
    auto at = [](const Buffer& b, std::size_t i) { return i < b.size() ? static_cast<double>(b[i]) : 0.0; };
    Buffer out(len, 0.0f);
    for (std::size_t i = 0; i < len; ++i) {
        const double headP = at(periodic, pre + i);
        const double headT = at(texture, pre + i);
        // A crossfade of 0 gives xf = 0, so this branch is taken at once and the division by xf
        // below is not reached.
        if (i >= xf) {
            out[i] = static_cast<float>(headP + headT);
            continue;
        }
        // Tail sample i = 0 directly follows the last output sample, and it has nearly full weight
        // there, so the wrap is continuous.
        const double tailP = at(periodic, pre + len + i);
        const double tailT = at(texture, pre + len + i);
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(xf);
        const double p = headP * t + tailP * (1.0 - t);
        const double n = headT * std::sin(t * kPi * 0.5) + tailT * std::cos(t * kPi * 0.5);
        out[i] = static_cast<float>(p + n);
    }
    return out;
}

double periodicHz(double hz, const LoopSpec& spec) {
    // At least one cycle, so a very low hz does not become 0. 55.3 Hz over 8 s is 442.4 cycles,
    // rounded to 442, which gives 55.25 Hz.
    const double cycles = std::max(1.0, std::round(hz * spec.length));
    return cycles / spec.length;
}

void placePeriodic(Buffer& layer, const Buffer& event, double t, const LoopSpec& spec, double gain) {
    const long long period = static_cast<long long>(toSamples(spec.length));
    const long long size = static_cast<long long>(layer.size());
    const long long base = static_cast<long long>(toSamples(spec.at(t)));
    // With preroll 3, length 8 and crossfade 1, t = 0.3 lands at 3.3 s and again at 11.3 s, inside
    // the tail that fades into the head.
    for (int n = -2; n <= 2; ++n) {
        const long long start = base + n * period;
        for (long long i = 0; i < static_cast<long long>(event.size()); ++i) {
            const long long k = start + i;
            // A copy that starts before the layer still adds the part that reaches into it, hence
            // the signed indices.
            if (k < 0) continue;
            if (k >= size) break;
            layer[static_cast<std::size_t>(k)] +=
                static_cast<float>(event[static_cast<std::size_t>(i)] * gain);
        }
    }
}

PeriodicLfo::PeriodicLfo(Rng& rng, const LoopSpec& spec, int maxCycles) {
    double norm = 0.0;
    for (std::size_t i = 0; i < rate_.size(); ++i) {
        const int cycles = 1 + rng.index(std::max(maxCycles, 1));
        rate_[i] = cycles / spec.length;
        phase_[i] = rng.uniform();
        amp_[i] = rng.range(0.3, 1.0);
        norm += amp_[i];
    }
    // Weights that sum to 1 keep at() within [-1, 1].
    for (double& a : amp_) a /= norm;
}

double PeriodicLfo::at(double seconds) const {
    double v = 0.0;
    for (std::size_t i = 0; i < rate_.size(); ++i)
        v += amp_[i] * std::sin(kTwoPi * (rate_[i] * seconds + phase_[i]));
    return v;
}

}  // namespace sfx
