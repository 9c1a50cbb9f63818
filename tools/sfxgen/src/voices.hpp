#pragma once

#include <vector>

#include "filters.hpp"
#include "loop.hpp"
#include "rng.hpp"
#include "signal.hpp"

// Building blocks that many sounds share: struck objects, noise bursts, bubbles, creaks, bells, voices and
// pads.
namespace sfx {

inline double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double cents(double c) {
    return std::pow(2.0, c / 1200.0);
}

// One resonance of a struck object: frequency, decay time constant, level.
struct Mode {
    double freq;
    double tau;
    double amp;
};

// A struck object: decaying sinusoids, each detuned at random by up to `jitter` (a fraction), so variants
// differ.
Buffer modal(Rng& rng, const std::vector<Mode>& modes, double seconds, double jitter = 0.0);

// Band-limited white noise with a quick rise and an exponential decay.
Buffer noiseHit(Rng& rng, double seconds, double lowHz, double highHz, double attack, double tau);

// A sine that drops in pitch as it decays: the body of a kick, a footfall, an impact.
Buffer thump(double startHz, double endHz, double sweepTau, double tau, double seconds);

// A resonating air bubble: a short sine whose pitch rises as it decays.
Buffer bubble(double freq, double rise, double tau, double seconds);

// Pink noise through a band-pass swept from f0 to f1, swelling in and out.
Buffer whoosh(Rng& rng, double seconds, double f0, double f1, double q, double peak = 0.5);

// Stick-slip friction: a jittered click train whose rate glides from rate0 to rate1, rung through resonances.
Buffer creak(Rng& rng, double seconds, double rate0, double rate1, const std::vector<double>& resonances,
             double q);

// Paper or fabric: a swarm of tiny noise crackles, denser in the middle.
Buffer rustle(Rng& rng, double seconds, double density, double lowHz = 1500.0, double highHz = 9000.0);

// An inharmonic bell (Risset's partials); `brightness` 0 .. 1 keeps or drops the upper partials.
Buffer bell(double freq, double seconds, double tau, double brightness);

// Two-operator FM with a decaying index: metal, electric pianos, glassy blips.
Buffer fm(double carrier, double ratio, double index0, double index1, double indexTau, double seconds,
          double tau);

struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kVowelA{800.0, 1150.0, 2900.0};
constexpr Vowel kVowelE{400.0, 2000.0, 2550.0};
constexpr Vowel kVowelI{280.0, 2250.0, 2890.0};
constexpr Vowel kVowelO{450.0, 800.0, 2830.0};
constexpr Vowel kVowelU{325.0, 700.0, 2530.0};
Vowel mixVowel(const Vowel& a, const Vowel& b, double x);

// Three parallel resonances at a vowel's formants.
class FormantFilter {
public:
    double process(double x, const Vowel& v, double q);

private:
    Svf f1_, f2_, f3_;
};

// A shrieking voice: detuned glottal sources on a rising-then-falling pitch, through moving formants, with
// breath, an FM screech and heavy saturation, over a low impact.
struct ScreamParams {
    double seconds = 2.0;
    double startHz = 280.0, peakHz = 900.0, endHz = 520.0, riseTime = 0.15;
    double vibratoHz = 7.0, vibratoDepth = 0.05, jitter = 0.04;
    Vowel from = kVowelA, to = kVowelI;
    int voices = 3;
    double detuneCents = 30.0;
    double breath = 0.3;
    double screech = 0.3;
    double screechRatio = 1.41;
    double drive = 4.0;
    double impact = 1.0;
    double impactHz = 75.0;
    double attack = 0.02, release = 0.6;
};
Buffer scream(Rng& rng, const ScreamParams& p);

// Sustained chord of detuned saws, through a low-pass or, for a choir, through vowel formants. With `loop`
// set, every frequency is snapped to whole cycles of the loop and the level is held for the whole buffer.
struct PadParams {
    std::vector<double> notes;
    double seconds = 4.0;
    int voices = 3;
    double detuneCents = 10.0;
    double cutoffHz = 1200.0;
    double attack = 1.0, release = 1.0;
    bool choir = false;
    Vowel vowel = kVowelA;
    double vibratoHz = 0.0, vibratoDepth = 0.0;
    const LoopSpec* loop = nullptr;
};
Buffer pad(Rng& rng, const PadParams& p);

// A fluorescent tube's buzz: twice the mains frequency with a spray of harmonics and a rasp, low-passed at
// brightHz. It repeats every 735 samples, so it loops seamlessly in any whole number of seconds.
Buffer tubeHum(Rng& rng, double seconds, double brightHz);

// A burst of `count` tiny electrical crackles spread over `seconds`.
Buffer crackles(Rng& rng, double seconds, int count, double lowHz);

// A bird call: a few quick frequency-modulated sine chirps.
Buffer birdCall(Rng& rng, double baseHz, int chirps);

}  // namespace sfx
