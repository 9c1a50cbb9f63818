/*
 * Renders the basic voices that the sound recipes layer: struck, blown, rubbed, sung and humming
 * sounds, each returned as a new Buffer. Struck voices multiply an oscillator or filtered noise by
 * a decaying hit envelope and close with endFade, while whooshes, creaks and chirps follow a
 * swell. Some voices are built from others: crackles scatters noiseHit bursts, and scream adds a
 * thump and a noiseHit for its impact. Randomness comes from the caller's Rng, so adding, removing
 * or moving a draw changes the values that later code receives.
 */
#include "voices.hpp"

#include <algorithm>
#include <cmath>

#include "effects.hpp"
#include "envelope.hpp"
#include "oscillators.hpp"

namespace sfx {

namespace {

// Decays are cut where the caller's length ends; a short fade keeps that cut from clicking.
void endFade(Buffer& b) {
    // The fade is 15 ms but at most a quarter of the buffer, so a 0.02 s hit loses only its last 5
    // ms. The cap matters for buffers shorter than 0.06 s.
    fadeOut(b, std::min(0.015, toSeconds(b.size()) * 0.25));
}

}  // namespace

Buffer modal(Rng& rng, const std::vector<Mode>& modes, double seconds, double jitter) {
    Buffer out = makeBuffer(seconds);
    for (const Mode& m : modes) {
        // Each mode gets its own draw, so the partials shift against one another and repeated
        // strikes differ in colour as well as pitch. The draw comes before the skip below, so a
        // skipped mode still uses one random number.
        const double f = m.freq * (1.0 + jitter * rng.bipolar());
        // Half the sample rate is the highest frequency that can be represented; modes close to it
        // or beyond are dropped, as they would fold back as wrong pitches.
        if (f >= kRate * 0.45) continue;
        const double w = kTwoPi * f / kRate;
        // The decay is worked out once as a factor per sample, so the loop needs no exp call.
        // After tau seconds the product has fallen to 1/e.
        const double decay = std::exp(-1.0 / (m.tau * kRate));
        // Recursive sine: cheap and exact enough for a few hundred milliseconds.
        double y1 = 0.0, y2 = -std::sin(w) * m.amp;
        // Each sample is 2 cos(w) times the last one minus the one before it. Starting from 0 and
        // -sin(w) * amp, the first result is sin(w) * amp and the series continues as a sine of
        // that amplitude. It works only while w stays fixed, so a mode cannot glide in pitch.
        const double c = 2.0 * std::cos(w);
        double env = 1.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double y = c * y1 - y2;
            y2 = y1;
            y1 = y;
            env *= decay;
            // A 0.3 ms rise keeps the strike from clicking at the very first sample.
            const double rise = std::min(1.0, static_cast<double>(i) / 13.0);
            out[i] += static_cast<float>(y * env * rise);
        }
    }
    endFade(out);
    return out;
}

Buffer noiseHit(Rng& rng, double seconds, double lowHz, double highHz, double attack, double tau) {
    Buffer out = makeBuffer(seconds);
    // Each filter is used twice in a row to steepen its slope. Every stage keeps its own state, so
    // the four objects cannot be shared.
    Biquad hp1 = Biquad::highpass(lowHz), hp2 = Biquad::highpass(lowHz);
    Biquad lp1 = Biquad::lowpass(highHz), lp2 = Biquad::lowpass(highHz);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The noise is filtered before the envelope is applied, so the filters do not blur the
        // short attack.
        const double x = lp2.process(lp1.process(hp2.process(hp1.process(rng.bipolar()))));
        out[i] = static_cast<float>(x * hit(toSeconds(i), attack, tau));
    }
    endFade(out);
    return out;
}

Buffer thump(double startHz, double endHz, double sweepTau, double tau, double seconds) {
    Buffer out = makeBuffer(seconds);
    Phasor ph;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // The pitch covers most of its drop early: from 100 to 30 Hz with a sweepTau of 0.08, it
        // is about 56 Hz after 0.08 s. The Phasor adds up the phase step by step, so the changing
        // pitch causes no jumps in the wave.
        const double f = endHz + (startHz - endHz) * std::exp(-t / sweepTau);
        out[i] = static_cast<float>(sineAt(ph.step(f)) * hit(t, 0.002, tau));
    }
    endFade(out);
    return out;
}

Buffer bubble(double freq, double rise, double tau, double seconds) {
    Buffer out = makeBuffer(seconds);
    Phasor ph;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // Rise is a fraction of freq gained over the full length: 400 Hz with a rise of 0.5 ends
        // near 600 Hz.
        const double f = freq * (1.0 + rise * t / seconds);
        out[i] = static_cast<float>(sineAt(ph.step(f)) * hit(t, 0.001, tau));
    }
    endFade(out);
    return out;
}

// One filter runs through the whole sweep with its centre moving from f0 to f1, so the colour
// changes without steps. The level comes from swell over the full length, and no endFade follows.
Buffer whoosh(Rng& rng, double seconds, double f0, double f1, double q, double peak) {
    Buffer out = makeBuffer(seconds);
    PinkNoise pink;
    Svf svf;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double x = t / seconds;
        const double f = glide(f0, f1, x);
        out[i] = static_cast<float>(svf.band(pink.next(rng), f, q) * swell(t, 0.0, seconds, peak));
    }
    return out;
}

Buffer creak(Rng& rng, double seconds, double rate0, double rate1, const std::vector<double>& resonances,
             double q) {
    // First comes a train of single-sample clicks, then the resonances turn each click into a
    // short ring, as when a surface sticks and slips.
    Buffer clicks = makeBuffer(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        const double t = toSeconds(i);
        const double rate = glide(rate0, rate1, t / seconds) * (1.0 + 0.25 * rng.bipolar());
        phase += rate / kRate;
        if (phase >= 1.0) {
            // Subtracting 1 instead of resetting to 0 keeps the overshoot, so rounding to whole
            // samples does not slow the average rate.
            phase -= 1.0;
            clicks[i] = static_cast<float>(rng.range(0.4, 1.0) * swell(t, 0.0, seconds, 0.35));
        }
    }
    Buffer out = makeBuffer(seconds);
    for (std::size_t r = 0; r < resonances.size(); ++r) {
        // The filter works in place, so each resonance needs a fresh copy of the clicks; otherwise
        // it would filter the previous band's output. Later resonances are quieter, with gains of
        // 1, 0.67, 0.5 and so on, and an empty list gives silence.
        Buffer band = clicks;
        bandpass(band, resonances[r], q);
        mix(out, band, 1.0 / (1.0 + 0.5 * static_cast<double>(r)));
    }
    return out;
}

Buffer rustle(Rng& rng, double seconds, double density, double lowHz, double highHz) {
    Buffer out = makeBuffer(seconds);
    double burst = 0.0, burstDecay = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double env = swell(t, 0.0, seconds, 0.4);
        // This is the chance of a new burst at this sample, so density means bursts per second
        // when env is 1: a density of 1500 gives about 3.4 percent per sample. A new burst
        // replaces the one still fading, and the output is silent until the first arrives.
        if (rng.uniform() < density * env / kRate) {
            burst = rng.range(0.2, 1.0);
            burstDecay = std::exp(-1.0 / (rng.range(0.0005, 0.004) * kRate));
        }
        out[i] = static_cast<float>(rng.bipolar() * burst);
        burst *= burstDecay;
    }
    // Two passes steepen the cut below lowHz. Filtering after the bursts also takes the low part
    // out of their abrupt starts.
    highpass(out, lowHz);
    highpass(out, lowHz);
    lowpass(out, highHz);
    return out;
}

Buffer bell(double freq, double seconds, double tau, double brightness) {
    // Partial ratio, relative duration, relative level.
    struct Partial {
        double ratio, dur, amp;
    };
    static const Partial partials[] = {
        {0.56, 1.0, 1.0},   {0.92, 0.9, 0.67}, {1.19, 0.65, 1.0}, {1.71, 0.55, 1.8},  {2.0, 0.325, 2.67},
        {2.74, 0.35, 1.67}, {3.0, 0.25, 1.46}, {3.76, 0.2, 1.33}, {4.07, 0.15, 1.33},
    };
    Buffer out = makeBuffer(seconds);
    int k = 0;
    for (const Partial& p : partials) {
        // The first three partials keep their full level whatever the brightness. From the fourth
        // on the exponent grows by 0.5 each time, up to 3 for the ninth, so a brightness below 1
        // thins out the top most.
        const double level = p.amp * std::pow(brightness, std::max(0, k - 2) * 0.5);
        // The count goes up before the skip below, so a dropped partial does not shift the
        // weighting of those after it.
        ++k;
        const double f = freq * p.ratio;
        if (f >= kRate * 0.45 || level < 0.01) continue;
        Phasor ph;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = toSeconds(i);
            // Each partial's decay is tau times its dur, so the upper ones die first and the low
            // ones are left ringing.
            out[i] += static_cast<float>(sineAt(ph.step(f)) * level * hit(t, 0.002, tau * p.dur));
        }
    }
    endFade(out);
    return out;
}

Buffer fm(double carrier, double ratio, double index0, double index1, double indexTau, double seconds,
          double tau) {
    Buffer out = makeBuffer(seconds);
    Phasor car, mod;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // The index moves from index0 to index1 with time constant indexTau, apart from the
        // loudness decay tau. Going from 1.5 to 0 with 0.08, about 0.55 is left after 0.08 s.
        const double index = index1 + (index0 - index1) * std::exp(-t / indexTau);
        const double m = sineAt(mod.step(carrier * ratio)) * index;
        // The carrier phase counts in cycles and needs the factor of two pi, while m is already in
        // radians.
        out[i] = static_cast<float>(std::sin(kTwoPi * car.step(carrier) + m) * hit(t, 0.002, tau));
    }
    endFade(out);
    return out;
}

Vowel mixVowel(const Vowel& a, const Vowel& b, double x) {
    return {glide(a.f1, b.f1, x), glide(a.f2, b.f2, x), glide(a.f3, b.f3, x)};
}

// Three band filters run side by side on the same input, the upper ones quieter and with a higher
// q. They keep state between calls, so each voice needs its own FormantFilter, called once per
// sample in order.
double FormantFilter::process(double x, const Vowel& v, double q) {
    return f1_.band(x, v.f1, q) + 0.6 * f2_.band(x, v.f2, q * 1.3) + 0.35 * f3_.band(x, v.f3, q * 1.6);
}

Buffer scream(Rng& rng, const ScreamParams& p) {
    Buffer voice = makeBuffer(p.seconds);
    for (int v = 0; v < p.voices; ++v) {
        // Voices are spread evenly around the centre: three voices with detuneCents of 20 sit at
        // -20, 0 and 20 cents, each moved a little by a random amount. A single voice gets only
        // the random part.
        const double detune = cents(p.detuneCents * (v - (p.voices - 1) * 0.5) + rng.bipolar() * 6.0);
        // Random starting phases keep the voices from lining up at the first sample and adding
        // into one sharp peak.
        Saw saw(rng.uniform());
        Pulse pulse(rng.uniform());
        Drift wobble(rng, 18.0 + 9.0 * v);
        FormantFilter formants;
        Svf breathBand;
        const double vibPhase = rng.uniform();
        for (std::size_t i = 0; i < voice.size(); ++i) {
            const double t = toSeconds(i);
            const double x = t / p.seconds;
            // Pitch leaps up, holds near the top, then sags as the breath runs out.
            double f = t < p.riseTime ? glide(p.startHz, p.peakHz, t / p.riseTime)
                                      : glide(p.peakHz, p.endHz, (t - p.riseTime) / (p.seconds - p.riseTime));
            f *= detune * (1.0 + p.vibratoDepth * std::sin(kTwoPi * (p.vibratoHz * t + vibPhase)) +
                           p.jitter * wobble.next(rng));
            const double src = 0.65 * saw.next(f) + 0.35 * pulse.next(f, 0.28);
            const double breath = breathBand.band(rng.bipolar(), f * 3.0, 0.8);
            // The factor of 1.6 completes the vowel change at 62.5 percent of the length; the min
            // then holds it on the final vowel.
            const Vowel vw = mixVowel(p.from, p.to, std::min(1.0, x * 1.6));
            const double shaped = formants.process(src * (1.0 - p.breath) + breath * p.breath * 2.0, vw, 6.0);
            // Some of the unfiltered source is kept beside the formants, and dividing by the voice
            // count keeps the level steady as voices are added.
            voice[i] += static_cast<float>((shaped * 1.6 + src * 0.15) / p.voices);
        }
    }
    if (p.screech > 0.0) {
        // Metallic FM overtone riding on the voice's pitch.
        Phasor car, mod;
        // The screech repeats the pitch curve used for the voices, an octave up and without their
        // vibrato or detuning. A change to one curve must be made in the other, or the overtone
        // drifts away from the voice.
        Drift wobble(rng, 23.0);
        for (std::size_t i = 0; i < voice.size(); ++i) {
            const double t = toSeconds(i);
            double f = t < p.riseTime ? glide(p.startHz, p.peakHz, t / p.riseTime)
                                      : glide(p.peakHz, p.endHz, (t - p.riseTime) / (p.seconds - p.riseTime));
            f *= 2.0 * (1.0 + 1.5 * p.jitter * wobble.next(rng));
            const double index = 1.5 + 2.5 * swell(t, 0.0, p.seconds, 0.3);
            const double m = sineAt(mod.step(f * p.screechRatio)) * index;
            voice[i] += static_cast<float>(std::sin(kTwoPi * car.step(f) + m) * p.screech * 0.5);
        }
    }
    // Band-limit before and after the distortion so its overtones do not fold back as whistling aliases.
    lowpass(voice, 7000.0);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = toSeconds(i);
        // The envelope is applied before the distortion, so the attack and release change the
        // roughness as well as the loudness: quiet parts pass through tanh almost unbent.
        const double env = std::min(1.0, t / p.attack) * std::clamp((p.seconds - t) / p.release, 0.0, 1.0);
        const double x = voice[i] * env * p.drive;
        // Mostly tanh, a little wave folding for the torn, broken edge.
        voice[i] = static_cast<float>(0.8 * std::tanh(x) + 0.2 * fold(x * 0.7));
    }
    lowpass(voice, 10000.0);
    lowpass(voice, 10000.0);
    highpass(voice, 120.0);
    peakEq(voice, 3000.0, 1.0, 4.0);
    // The impact joins after the filters because the 120 Hz high pass would remove most of it.
    // With impactHz at 50 the boom drops from 110 towards 25 Hz, and it never lasts longer than
    // the scream itself.
    if (p.impact > 0.0) {
        Buffer boom = thump(p.impactHz * 2.2, p.impactHz * 0.5, 0.06, 0.35, std::min(1.5, p.seconds));
        Buffer crack = noiseHit(rng, 0.4, 60.0, 3000.0, 0.001, 0.06);
        mix(boom, crack, 0.6);
        saturate(boom, 2.0);
        mix(voice, boom, p.impact);
    }
    return voice;
}

Buffer pad(Rng& rng, const PadParams& p) {
    Buffer out = makeBuffer(p.seconds);
    // For a looped pad, pitches and vibrato rate are moved by periodicHz to values that fit the
    // loop, so the end can meet the start without a jump. A new periodic part must go through snap
    // too.
    auto snap = [&](double hz) { return p.loop ? periodicHz(hz, *p.loop) : hz; };
    const double vibRate = p.vibratoHz > 0.0 ? snap(p.vibratoHz) : 0.0;
    for (double note : p.notes) {
        for (int v = 0; v < p.voices; ++v) {
            // Spread runs from -1 to 1 across the voices, such as -1, 0 and 1 for three. A single
            // voice takes 0, which also avoids dividing zero by zero.
            const double spread = p.voices > 1 ? (v / (p.voices - 1.0) - 0.5) * 2.0 : 0.0;
            // The entries of notes are used directly as frequencies in hertz, not as MIDI numbers.
            const double f = snap(note * cents(p.detuneCents * spread));
            Saw saw(rng.uniform());
            Svf lp;
            FormantFilter formants;
            const double vibPhase = rng.uniform();
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = toSeconds(i);
                const double fv = f * (1.0 + p.vibratoDepth * std::sin(kTwoPi * (vibRate * t + vibPhase)));
                const double s = saw.next(fv);
                // The choir and plain paths share the same saw; only the filter differs, and
                // cutoffHz has no effect when choir is set.
                const double y = p.choir ? formants.process(s, p.vowel, 5.0) : lp.low(s, p.cutoffHz, 0.6);
                out[i] += static_cast<float>(y / (p.voices * std::sqrt(static_cast<double>(p.notes.size()))));
            }
        }
    }
    // Fades are left out of a loop, where they would be heard as a dip each time it came round.
    if (!p.loop) {
        fadeIn(out, p.attack);
        fadeOut(out, p.release);
    }
    return out;
}

Buffer birdCall(Rng& rng, double baseHz, int chirps) {
    // The buffer starts empty and relies on mixAt to extend it as chirps are added, since the
    // total length depends on random draws. Zero chirps return it empty.
    Buffer out;
    double at = 0.0;
    for (int c = 0; c < chirps; ++c) {
        const double len = rng.range(0.05, 0.12);
        const double f0 = baseHz * rng.range(0.9, 1.3);
        // The end pitch may lie below or above the start, so some chirps fall and others rise.
        const double f1 = f0 * rng.range(0.6, 1.6);
        const double trill = rng.range(20.0, 45.0);
        Buffer chirp = makeBuffer(len);
        Phasor ph;
        for (std::size_t i = 0; i < chirp.size(); ++i) {
            const double t = toSeconds(i);
            const double f = glide(f0, f1, t / len) * (1.0 + 0.06 * std::sin(kTwoPi * trill * t));
            chirp[i] = static_cast<float>(sineAt(ph.step(f)) * swell(t, 0.0, len, 0.25));
        }
        mixAt(out, chirp, at);
        at += len + rng.range(0.02, 0.09);
    }
    return out;
}

Buffer tubeHum(Rng& rng, double seconds, double brightHz) {
    // Two cycles of 120 Hz are exactly 735 samples, so one table of them repeats without drift.
    constexpr std::size_t kTable = 735;
    Buffer table(kTable, 0.0f);
    // Each of the 24 harmonics of 120 Hz makes a whole number of cycles in the table, so random
    // phases do not spoil the seam. Even harmonics, where k is odd, are weakened to 0.7.
    for (int k = 0; k < 24; ++k) {
        const double amp = std::pow(k + 1.0, -0.85) * (k % 2 == 0 ? 1.0 : 0.7) * rng.range(0.7, 1.3);
        const double phase = rng.uniform();
        for (std::size_t i = 0; i < kTable; ++i)
            table[i] += static_cast<float>(amp * std::sin(kTwoPi * (120.0 * (k + 1) * toSeconds(i) + phase)));
    }
    for (std::size_t i = 0; i < kTable; ++i) {
        const double t = toSeconds(i);
        // The 60 Hz part makes exactly one cycle in 735 samples, which is why the table has to
        // hold two cycles of 120 Hz. The clipped offset is subtracted below so that a zero input
        // still gives zero.
        const double v = table[i] + 0.25 * std::sin(kTwoPi * 60.0 * t);
        // A little asymmetric clipping gives the ballast its rasp.
        table[i] = static_cast<float>(softClip(v * 0.5 + 0.15, 2.5) - softClip(0.15, 2.5));
    }
    Buffer out = makeBuffer(seconds);
    // Filter three table lengths ahead so the filter has settled where the output starts.
    Svf tone;
    // These outputs are thrown away; only the filter's state matters. Since three full tables have
    // passed, the output loop goes on from table position 0 with no break in phase.
    for (std::size_t i = 0; i < 3 * kTable; ++i) tone.low(table[i % kTable], brightHz, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(tone.low(table[(i + 3 * kTable) % kTable], brightHz, 0.8));
    return out;
}

Buffer crackles(Rng& rng, double seconds, int count, double lowHz) {
    // The extra 0.05 s leaves room for a 0.03 s crackle that starts right at the end of the range.
    // Callers therefore get a buffer longer than seconds, and a count of 0 gives silence.
    Buffer out = makeBuffer(seconds + 0.05);
    for (int k = 0; k < count; ++k) {
        Buffer c = noiseHit(rng, 0.03, lowHz, 12000.0, 0.0002, rng.range(0.0008, 0.004));
        mixAt(out, c, rng.range(0.0, seconds), rng.range(0.2, 1.0));
    }
    return out;
}

}  // namespace sfx
