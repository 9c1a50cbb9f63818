// One seamless ambience loop per scene.

#include <iterator>

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "loop.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

// The two inputs of seamlessLoop, kept apart until the end because they are crossfaded with
// different curves. Whatever goes into periodic has to repeat with the loop; texture is free to
// wander.
struct Layers {
    Buffer periodic;
    Buffer texture;
};

// Both layers cover preroll, loop and crossfade: 1.5 + 8 + 1 s is 463050 samples.
Layers makeLayers(const LoopSpec& s) {
    return {makeBuffer(s.total()), makeBuffer(s.total())};
}

// Adds hum over the whole layer. flicker receives loop time, not layer time, so it is called with
// negative values during the preroll and with values past the loop length in the tail, and must
// cope with both.
void addTubeHum(Buffer& periodic, Rng& rng, const LoopSpec& s, double level, double brightHz,
                const std::function<double(double)>& flicker) {
    const Buffer hum = tubeHum(rng, toSeconds(periodic.size()), brightHz);
    for (std::size_t i = 0; i < periodic.size(); ++i)
        periodic[i] += static_cast<float>(hum[i] * level * flicker(toSeconds(i) - s.preroll));
}

// A flicker: the tube stutters off and on at 8-20 Hz for a moment.
struct Flicker {
    // at and length are seconds of loop time, rate is stutters per second, and depth is the share
    // of the level taken away: 0.85 leaves 0.15 at the deepest point.
    double at, length, rate, depth;
};
// Gain of the tube at loop time t, 1 when nothing flickers. Overlapping flickers multiply.
double flickerGain(const std::vector<Flicker>& list, double t, const LoopSpec& s) {
    double g = 1.0;
    for (const Flicker& f : list) {
        // Looks one loop back and ahead so that preroll and tail flicker like the loop itself. At
        // t = -1.4 in an 8 s loop, n = -1 gives x = 0 for the flicker at 6.6, which is where it
        // begins.
        for (int n = -1; n <= 1; ++n) {
            const double x = t - f.at - n * s.length;
            if (x < 0.0 || x > f.length) continue;
            // A sine is above 0.2 for about 44 % of its cycle, so the tube is dimmed for a little
            // less than half of each stutter.
            const double chop = std::sin(kTwoPi * f.rate * x) > 0.2 ? 1.0 : 0.0;
            g *= 1.0 - f.depth * chop * swell(x, 0.0, f.length, 0.3);
        }
    }
    return g;
}

// Like the other loops here, fills the periodic layer with tones and events, runs the reverb over
// it, fills the texture layer with noise, and hands both to seamlessLoop with the same spec.
Buffer yellowHalls(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 1.5};
    Layers l = makeLayers(s);
    const std::vector<Flicker> flickers{{1.7, 0.5, 13.0, 0.7}, {4.9, 0.25, 19.0, 0.5}, {6.6, 0.8, 9.0, 0.85}};
    addTubeHum(l.periodic, rng, s, 0.5, 3200.0, [&](double t) { return flickerGain(flickers, t, s); });
    // The crackles take start and length from the same list as the gain dips, so sound and flicker
    // stay together when the list is edited.
    for (const Flicker& f : flickers)
        placePeriodic(l.periodic, crackles(rng, f.length, 14, 1500.0), f.at, s, 0.5);
    // A hard click as a starter tries again.
    placePeriodic(l.periodic, modal(rng, {{2900, 0.01, 1.0}, {5200, 0.006, 0.5}}, 0.05), 6.55, s, 0.3);
    // Runs after the events are placed, so the repeats in the preroll are already ringing when the
    // loop begins and their echoes carry over the seam.
    reverb(l.periodic, {0.6, 0.6, 0.9, 0.15, 1.0, 0.006});
    // Dead, carpeted room air.
    PinkNoise pink;
    Svf lp, hiss;
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        const double n = pink.next(rng);
        l.texture[i] =
            static_cast<float>(lp.low(n, 380.0) * 0.35 + hiss.band(rng.bipolar(), 7000.0, 1.5) * 0.01);
    }
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer darkHall(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 3.0};
    Layers l = makeLayers(s);
    // Beating low sines a hair apart, a fifth above, and a saw whose filter breathes slowly.
    const double drone[][2] = {{41.25, 1.0}, {41.625, 0.8}, {61.75, 0.45}, {82.5, 0.25}};
    // The drone tones and the 55 Hz saw all make whole numbers of cycles in 8 s, for example 41.25
    // * 8 = 330 and 41.625 * 8 = 333, so the low pair beats exactly three times per loop. Changing
    // the length means checking these frequencies again.
    PeriodicLfo breathe(rng, s, 3);
    Saw saw;
    Svf lp;
    for (std::size_t i = 0; i < l.periodic.size(); ++i) {
        const double t = toSeconds(i);
        double v = 0.0;
        for (const auto& d : drone) v += d[1] * std::sin(kTwoPi * d[0] * t);
        // The LFO moves the cutoff between 60 and 300 Hz. It has to be a PeriodicLfo: a Drift
        // would not return to the same value at the seam.
        const double cutoff = 180.0 + 120.0 * breathe.at(t);
        v += 0.5 * lp.low(saw.next(55.0), cutoff, 2.0);
        l.periodic[i] += static_cast<float>(v * 0.25);
    }
    // Far-off impacts somewhere in the dark, and the groan of the building.
    Buffer thud = thump(70.0, 32.0, 0.05, 0.4, 1.5);
    // Noise is mixed in before the low-pass, so body and impact are muffled together. The finished
    // thud is then placed twice at different gains.
    mix(thud, noiseHit(rng, 0.8, 20.0, 300.0, 0.005, 0.15), 0.6);
    lowpass(thud, 250.0);
    placePeriodic(l.periodic, thud, 2.6, s, 0.5);
    placePeriodic(l.periodic, thud, 6.15, s, 0.3);
    Buffer groan = creak(rng, 1.4, 22.0, 14.0, {180.0, 410.0, 760.0}, 9.0);
    lowpass(groan, 900.0);
    placePeriodic(l.periodic, groan, 4.3, s, 0.35);
    // The thud at 6.15 also appears one loop earlier, at 1.15 s in the layer, so its reverb has
    // almost two seconds to develop before the loop starts at 3 s.
    reverb(l.periodic, {0.9, 0.55, 1.5, 0.4, 1.0, 0.04});
    BrownNoise brown;
    Svf rumble;
    Drift swellDrift(rng, 0.4);
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        // Stays between 0.2 and 1.0, so the rumble ebbs without vanishing. A non-repeating Drift
        // is fine here because the texture layer is crossfaded as noise.
        const double amp = 0.6 + 0.4 * swellDrift.next(rng);
        l.texture[i] = static_cast<float>(rumble.low(brown.next(rng), 90.0) * amp * 1.2);
    }
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer poolrooms(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 3.0};
    Layers l = makeLayers(s);
    // Small waves slapping the tiled edge.
    const double laps[] = {0.3, 1.55, 2.6, 3.9, 5.1, 6.0, 7.2};
    // Draws a new length, pitch and gain for each lap, while the fixed start times keep the rhythm
    // irregular but controlled.
    for (double at : laps) {
        const double len = rng.range(0.45, 0.8);
        Buffer lap = makeBuffer(len);
        Svf band;
        const double f = rng.range(280.0, 520.0);
        for (std::size_t i = 0; i < lap.size(); ++i) {
            const double t = toSeconds(i);
            // The band centre climbs from f to 1.6 f over the lap, so 400 Hz ends at 640 Hz.
            lap[i] = static_cast<float>(band.band(rng.bipolar(), f * (1.0 + 0.6 * t / len), 1.4) *
                                        swell(t, 0.0, len, 0.3));
        }
        // Three bubbles start within the first 70 % of the lap; mixAt lengthens the buffer if one
        // runs past its end.
        for (int b = 0; b < 3; ++b)
            mixAt(lap, bubble(rng.range(400.0, 1100.0), 1.0, 0.02, 0.08), rng.range(0.05, len * 0.7), 0.2);
        placePeriodic(l.periodic, lap, at, s, rng.range(0.5, 0.8));
    }
    // Drips from the ceiling, ringing in the huge tiled space.
    const double drips[] = {0.9, 2.25, 3.4, 4.75, 6.6, 7.55};
    for (double at : drips) {
        Buffer drip = bubble(rng.range(1200.0, 2400.0), rng.range(0.5, 1.2), rng.range(0.01, 0.025), 0.1);
        placePeriodic(l.periodic, drip, at, s, rng.range(0.35, 0.6));
    }
    // Laps and drips share one reverb, which puts them in the same room. The noise below stays
    // dry.
    reverb(l.periodic, {0.92, 0.3, 1.6, 0.45, 0.8, 0.035});
    // The pool's filter somewhere far away, and the bright hush of the room.
    PinkNoise pink;
    Svf air, low;
    Drift d(rng, 0.3);
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        const double t = toSeconds(i);
        // One pink sample feeds both filters, so hush and low rumble come from the same noise. The
        // low part drifts between 0.15 and 0.35.
        const double n = pink.next(rng);
        l.texture[i] =
            static_cast<float>(air.high(n, 1800.0) * 0.05 + low.low(n, 220.0) * (0.25 + 0.1 * d.next(rng)) +
                               0.02 * std::sin(kTwoPi * 50.0 * t));
    }
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer levelFun(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 2.5};
    Layers l = makeLayers(s);
    // Party music in another room: four bars at 120 bpm, Am F Dm E, heard through the walls on a warped tape.
    const double beat = 0.5;
    // MIDI note numbers, one row per bar, indexed by b / 4; beat 5 falls in bar 1 and plays F.
    const double bass[] = {45, 41, 38, 40};
    const double chords[][3] = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    // The 16 beats fill exactly 8 s. The extra 0.6 s holds what rings on: the last bass note
    // starts at 7.875 s, lasts 0.22 s and ends after the loop point.
    Buffer music = makeBuffer(s.length + 0.6);
    for (int b = 0; b < 16; ++b) {
        const double at = b * beat;
        Buffer kick = thump(150.0, 48.0, 0.025, 0.12, 0.4);
        mixAt(music, kick, at, 0.9);
        // Odd b are the second and fourth beats of a bar, so the noise hit forms the backbeat.
        if (b % 2 == 1) mixAt(music, noiseHit(rng, 0.15, 900.0, 7000.0, 0.001, 0.04), at, 0.25);
        const int bar = b / 4;
        // Off-beat bass: a saw through a closing filter.
        for (int e = 0; e < 2; ++e) {
            // Puts the two bass notes 0.125 and 0.375 s after the beat, clear of the kick on it.
            const double bat = at + beat * 0.5 * e + beat * 0.25;
            Buffer note = makeBuffer(0.22);
            Saw saw;
            Svf lp;
            for (std::size_t i = 0; i < note.size(); ++i) {
                const double t = toSeconds(i);
                note[i] = static_cast<float>(
                    lp.low(saw.next(midiHz(bass[bar])), 300.0 + 1200.0 * expDecay(t, 0.05), 1.5) *
                    hit(t, 0.003, 0.12));
            }
            mixAt(music, note, bat, 0.35);
        }
        // Chord stabs on the beats.
        Buffer stab = makeBuffer(0.3);
        // Each chord note is two saws an octave up, 12 cents below and above pitch. Every voice
        // has its own oscillator and filter, since sharing one would run the voices through a
        // single state.
        for (double n : chords[bar]) {
            for (int v = 0; v < 2; ++v) {
                Saw saw(rng.uniform());
                Svf lp;
                const double f = midiHz(n + 12.0) * cents(v ? 12.0 : -12.0);
                for (std::size_t i = 0; i < stab.size(); ++i) {
                    const double t = toSeconds(i);
                    stab[i] +=
                        static_cast<float>(lp.low(saw.next(f), 2500.0, 0.9) * hit(t, 0.004, 0.1) * 0.12);
                }
            }
        }
        // Lands 10 ms after the kick, so the two attacks do not coincide.
        mixAt(music, stab, at + 0.01, 0.7);
    }
    // The music is one loop long: lay it on every loop.
    fadeOut(music, 0.05);
    // The overhang past 8 s is added on top of the start of the next copy, so notes ring across
    // the seam instead of being cut.
    placePeriodic(l.periodic, music, 0.0, s, 1.0);
    // The wobble must repeat with the loop too, so its rates go through periodicHz: 4 and 48
    // cycles in 8 s. A rate of 0.3 Hz would become 0.25.
    warble(l.periodic, 0.004, periodicHz(0.5, s));
    warble(l.periodic, 0.0006, periodicHz(6.0, s));
    lowpass(l.periodic, 750.0, 0.9);
    lowpass(l.periodic, 1400.0);
    highpass(l.periodic, 60.0);
    // Order matters from here: saturation and crushing create new overtones, so they follow the
    // muffling filters, and a last low-pass trims what they add at the top.
    saturate(l.periodic, 2.5);
    crush(l.periodic, 9, 3);
    lowpass(l.periodic, 3000.0);
    // A distant, off-key party horn and a wrong little music-box run over it.
    Buffer horn = makeBuffer(0.6);
    Saw hs;
    Svf hb;
    for (std::size_t i = 0; i < horn.size(); ++i) {
        const double t = toSeconds(i);
        horn[i] = static_cast<float>(hb.band(hs.next(glide(410.0, 330.0, t / 0.6)), 1200.0, 1.5) *
                                     swell(t, 0.0, 0.6, 0.1));
    }
    lowpass(horn, 1500.0);
    // Added after the tape chain, so horn and music box escape its wobble and distortion but still
    // share the reverb below.
    placePeriodic(l.periodic, horn, 5.3, s, 0.08);
    const double run[] = {88, 84, 81, 82};
    // The notes start 0.21 s apart and ring for much longer, so they overlap. The lower partial is
    // 30 cents flat; the upper one, at 3.93 times the pitch, is not a whole multiple and sounds
    // bell-like.
    for (int k = 0; k < 4; ++k) {
        Buffer n =
            modal(rng, {{midiHz(run[k]) * cents(-30.0), 0.5, 1.0}, {midiHz(run[k]) * 3.93, 0.1, 0.25}}, 0.9);
        lowpass(n, 2500.0);
        placePeriodic(l.periodic, n, 2.1 + 0.21 * k, s, 0.05);
    }
    reverb(l.periodic, {0.85, 0.5, 1.3, 0.4, 1.0, 0.02});
    // Indistinct voices of a crowd that is not there.
    PinkNoise pink;
    FormantFilter voices;
    Svf muffle;
    Drift vowel(rng, 3.0), level(rng, 1.5);
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        // Drift is in [-1, 1]; mapped to 0 .. 1 it slides the formants between the two vowels,
        // with about three new targets per second. The gain below stays between 0.01 and 0.07.
        const double x = 0.5 + 0.5 * vowel.next(rng);
        const double y = voices.process(pink.next(rng), mixVowel(kVowelA, kVowelE, x), 4.0);
        l.texture[i] = static_cast<float>(muffle.low(y, 900.0) * (0.04 + 0.03 * level.next(rng)));
    }
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer electricalStation(Rng& rng) {
    const LoopSpec s{6.0, 1.0, 2.0};
    Layers l = makeLayers(s);
    // Transformer cores hum at twice the mains frequency; the upper harmonics make it growl.
    const double partials[][2] = {{120, 1.0}, {240, 0.7}, {360, 0.45}, {480, 0.2}, {600, 0.12}, {720, 0.1}};
    // The partials are multiples of 120 Hz, so they already fit the 6 s loop; the slow sway has to
    // be a PeriodicLfo to fit as well.
    PeriodicLfo sway(rng, s, 2);
    for (std::size_t i = 0; i < l.periodic.size(); ++i) {
        const double t = toSeconds(i);
        double v = 0.0;
        // The weight doubles as a phase offset in radians, so the partials do not all start from
        // zero together.
        for (const auto& p : partials) v += p[1] * std::sin(kTwoPi * p[0] * t + p[1] * 3.0);
        // The sway of 8 % is applied before the clipping, so it changes the tone colour as well as
        // the loudness.
        v = softClip(v * 0.6 * (1.0 + 0.08 * sway.at(t)), 1.8);
        l.periodic[i] += static_cast<float>(v * 0.35);
    }
    // A thin high whine of the switching gear.
    Phasor whine;
    // 3840 Hz makes 23040 whole cycles in 6 s and passes through unchanged; periodicHz keeps the
    // whine aligned if the length is edited.
    for (std::size_t i = 0; i < l.periodic.size(); ++i)
        l.periodic[i] += static_cast<float>(sineAt(whine.step(periodicHz(3840.0, s))) * 0.003);
    // Arcing: clustered crackles, and once a sharp zap that falls in pitch.
    placePeriodic(l.periodic, crackles(rng, 0.35, 22, 900.0), 1.2, s, 0.45);
    placePeriodic(l.periodic, crackles(rng, 0.15, 9, 900.0), 2.4, s, 0.3);
    placePeriodic(l.periodic, crackles(rng, 0.5, 26, 900.0), 4.6, s, 0.4);
    Buffer zap = fm(1800.0, 0.51, 8.0, 1.0, 0.05, 0.25, 0.06);
    Buffer zapSweep = makeBuffer(0.25);
    Saw zs;
    for (std::size_t i = 0; i < zapSweep.size(); ++i) {
        const double t = toSeconds(i);
        zapSweep[i] = static_cast<float>(zs.next(glide(900.0, 90.0, t / 0.25)) * hit(t, 0.001, 0.05));
    }
    // Joined before the saturation so that the FM burst and the falling saw distort as one sound.
    mix(zap, zapSweep, 0.6);
    saturate(zap, 3.0);
    placePeriodic(l.periodic, zap, 3.55, s, 0.3);
    reverb(l.periodic, {0.8, 0.4, 1.2, 0.25, 1.0, 0.015});
    PinkNoise pink;
    Svf room;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(room.low(pink.next(rng), 320.0) * 0.25);
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer rfyl(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 2.0};
    Layers l = makeLayers(s);
    // An ostinato of eighth notes at 120 bpm on a low A, accented on the beat, with a sub throb beneath.
    for (int k = 0; k < 32; ++k) {
        // 32 steps of 0.25 s fill the 8 s loop exactly. A different length needs a different step
        // count, or the pulse stumbles at the seam.
        const double at = k * 0.25;
        const bool accent = k % 2 == 0;
        Buffer note = makeBuffer(0.24);
        Saw a, b;
        Svf lp;
        // MIDI 33 is the low A at 55 Hz. The seventh of every eight steps goes up a semitone, so k
        // = 6, 14, 22 and 30 lean on the next bar.
        const double f = midiHz(k % 8 == 6 ? 34.0 : 33.0);
        for (std::size_t i = 0; i < note.size(); ++i) {
            const double t = toSeconds(i);
            const double cutoff = 150.0 + (accent ? 900.0 : 450.0) * expDecay(t, 0.04);
            // Two saws 9 cents apart thicken the note. They are created anew per step, so every
            // note begins at the same phase with the same attack.
            const double v = lp.low(a.next(f) + b.next(f * cents(9.0)), cutoff, 2.5);
            note[i] = static_cast<float>(v * hit(t, 0.004, 0.09));
        }
        placePeriodic(l.periodic, note, at, s, accent ? 0.5 : 0.32);
        if (accent) placePeriodic(l.periodic, thump(90.0, 45.0, 0.02, 0.12, 0.45), at, s, 0.55);
        // The tick of a clock that will not wait.
        placePeriodic(l.periodic, noiseHit(rng, 0.03, 6000.0, 14000.0, 0.0003, 0.006), at, s,
                      accent ? 0.14 : 0.07);
    }
    // High string tension: a tremolo cluster that swells and ebbs.
    PadParams strings;
    // A, B flat and the E above: the semitone between the first two supplies the tension.
    strings.notes = {midiHz(69), midiHz(70), midiHz(76)};
    // Rendered over the whole layer, preroll and tail included, so that it can be mixed in from
    // sample 0.
    strings.seconds = s.total();
    strings.voices = 2;
    strings.detuneCents = 12.0;
    strings.cutoffHz = 2200.0;
    strings.vibratoHz = 5.5;
    strings.vibratoDepth = 0.004;
    // Points at the local spec, which must stay alive while pad runs.
    strings.loop = &s;
    Buffer cluster = pad(rng, strings);
    // 12 Hz is 96 whole cycles in 8 s, so the tremolo meets itself at the seam.
    const double trem = periodicHz(12.0, s);
    for (std::size_t i = 0; i < cluster.size(); ++i) {
        const double t = toSeconds(i) - s.preroll;
        // One sine cycle per loop: loudest at t = 2 with 1.0, quietest at t = 6 with 0.1. Times in
        // the preroll are negative, which the sine handles without a special case.
        const double level = 0.55 + 0.45 * std::sin(kTwoPi * t / s.length);
        cluster[i] = static_cast<float>(cluster[i] * level * (0.75 + 0.25 * std::sin(kTwoPi * trem * t)));
    }
    mix(l.periodic, cluster, 0.2);
    reverb(l.periodic, {0.7, 0.5, 1.1, 0.18, 1.0, 0.01});
    PinkNoise pink;
    Svf lp;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(lp.low(pink.next(rng), 200.0) * 0.12);
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer abandonedOffice(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 2.0};
    Layers l = makeLayers(s);
    // The wall clock: tick, tock, every second.
    for (int k = 0; k < 8; ++k) {
        // Even seconds tick high and odd ones low. Because the count of eight is even, the
        // alternation carries on across the seam.
        const double f = k % 2 == 0 ? 3100.0 : 2550.0;
        Buffer tick =
            modal(rng, {{f, 0.008, 1.0}, {f * 1.63, 0.005, 0.5}, {f * 0.41, 0.012, 0.4}}, 0.06, 0.01);
        // A 20 ms burst of noise adds the dry contact sound to the ringing modes.
        mix(tick, noiseHit(rng, 0.02, 2500.0, 10000.0, 0.0002, 0.002), 0.3);
        placePeriodic(l.periodic, tick, k * 1.0 + 0.3, s, 0.5);
    }
    // An office chair somewhere creaks once.
    Buffer chair = creak(rng, 0.7, 35.0, 22.0, {640.0, 1350.0, 2200.0}, 12.0);
    lowpass(chair, 2500.0);
    placePeriodic(l.periodic, chair, 5.6, s, 0.12);
    // A dying tube down the corridor.
    addTubeHum(l.periodic, rng, s, 0.035, 1500.0, [](double) { return 1.0; });
    // Covers clock, chair and tube, which places them in one room; the vent noise below is left
    // dry.
    reverb(l.periodic, {0.6, 0.55, 1.0, 0.2, 1.0, 0.01});
    // The air vent: a broad hiss with a loose grille rattling in it.
    PinkNoise pink;
    Svf band, rumble, rattleBand;
    Drift rattle(rng, 22.0), gust(rng, 0.35);
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        const double n = pink.next(rng);
        const double air = band.band(n, 520.0, 0.7) * (0.8 + 0.2 * gust.next(rng));
        const double low = rumble.low(n, 90.0);
        // Only the positive half of the drift opens the rattle, so it comes in short irregular
        // bursts with silence between them.
        const double r = rattleBand.band(rng.bipolar(), 1800.0, 6.0) * std::max(0.0, rattle.next(rng)) * 0.25;
        l.texture[i] = static_cast<float>(air * 0.35 + low * 0.4 + r * 0.5);
    }
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer theEnd(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 3.0};
    Layers l = makeLayers(s);
    // A low choir holding a minor chord, slowly wavering.
    PadParams choir;
    // D, A, D, F: a D minor chord spread over a low octave and a half.
    choir.notes = {midiHz(38), midiHz(45), midiHz(50), midiHz(53)};
    choir.seconds = s.total();
    choir.voices = 3;
    choir.detuneCents = 9.0;
    choir.choir = true;
    choir.vowel = mixVowel(kVowelA, kVowelO, 0.5);
    choir.vibratoHz = 4.5;
    choir.vibratoDepth = 0.006;
    choir.loop = &s;
    Buffer voices = pad(rng, choir);
    PeriodicLfo breath(rng, s, 2);
    // The breathing gain stays between 0.4 and 1.0 and repeats with the loop, so it can be applied
    // to the periodic layer.
    for (std::size_t i = 0; i < voices.size(); ++i)
        voices[i] = static_cast<float>(voices[i] * (0.7 + 0.3 * breath.at(toSeconds(i))));
    mix(l.periodic, voices, 0.6);
    // Pages stirring in the draught.
    const double pages[][2] = {{1.4, 0.5}, {4.2, 0.8}, {6.5, 0.35}};
    // Each pair is a start time and a length in seconds; the longest rustle, 0.8 s, sits in the
    // middle.
    for (const auto& p : pages) {
        Buffer page = rustle(rng, p[1], 1400.0, 1200.0, 7000.0);
        placePeriodic(l.periodic, page, p[0], s, 0.09);
    }
    reverb(l.periodic, {0.9, 0.5, 1.5, 0.45, 0.8, 0.03});
    // Wind through the stacks: a wandering band of noise, and a faint howl above it.
    PinkNoise pink;
    Svf low, howl;
    Drift cutoff(rng, 0.25), level(rng, 0.4), pitch(rng, 0.15);
    // Three drifts at different rates move the wind: its centre between 250 and 850 Hz, its level
    // between 0.1 and 1.0, and the howl between 750 and 1450 Hz. Both bands filter the same noise
    // sample, so they belong to one wind.
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        const double n = pink.next(rng);
        const double c = 550.0 + 300.0 * cutoff.next(rng);
        const double w = low.band(n, c, 1.8) * (0.55 + 0.45 * level.next(rng));
        const double h = howl.band(n, 1100.0 + 350.0 * pitch.next(rng), 14.0) * 0.12;
        l.texture[i] = static_cast<float>(w * 0.5 + h);
    }
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer startup(Rng& rng) {
    const LoopSpec s{6.0, 1.0, 1.0};
    Layers l = makeLayers(s);
    // A soft, slightly uneasy tone: an open fifth with slow beating and a faint shimmer of the octave.
    const double tones[][2] = {{220.0, 1.0},  {220.5, 0.7}, {330.0, 0.5},
                               {329.5, 0.35}, {440.0, 0.2}, {660.0, 0.06}};
    PeriodicLfo shimmer(rng, s, 4);
    for (std::size_t i = 0; i < l.periodic.size(); ++i) {
        const double t = toSeconds(i);
        double v = 0.0;
        // In 6 s these tones are whole cycles as written, 220.5 * 6 = 1323 for one, so the close
        // pairs beat at 0.5 Hz, three times per loop. With another length periodicHz would shift
        // them slightly and the beating with them.
        for (const auto& tone : tones) v += tone[1] * std::sin(kTwoPi * periodicHz(tone[0], s) * t);
        // The shimmer moves the level between 0.7 and 1.0.
        v *= 0.85 + 0.15 * shimmer.at(t);
        l.periodic[i] += static_cast<float>(v * 0.2);
    }
    reverb(l.periodic, {0.8, 0.5, 1.2, 0.25, 1.0, 0.02});
    PinkNoise pink;
    Svf band;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(band.band(pink.next(rng), 2500.0, 0.6) * 0.015);
    return seamlessLoop(l.periodic, l.texture, s);
}

Buffer ending(Rng& rng) {
    const LoopSpec s{8.0, 1.0, 2.0};
    Layers l = makeLayers(s);
    // Warm and still at last: a major ninth chord under a slowly opening filter.
    PadParams warm;
    // C, G, E, B, D: the major ninth chord in wide spacing, with the root lowest.
    warm.notes = {midiHz(48), midiHz(55), midiHz(64), midiHz(71), midiHz(74)};
    warm.seconds = s.total();
    warm.voices = 3;
    warm.detuneCents = 7.0;
    warm.cutoffHz = 900.0;
    warm.loop = &s;
    mix(l.periodic, pad(rng, warm), 0.6);
    // Birds outside.
    const double calls[][2] = {{0.7, 3200.0}, {2.3, 4100.0}, {3.1, 3600.0},
                               {5.2, 2900.0}, {6.4, 4400.0}, {7.1, 3300.0}};
    // Each pair is a start time and a pitch. The last argument of birdCall varies from 2 to 5, and
    // the gain is drawn after the bird is rendered, so it depends on what the call consumed.
    for (const auto& c : calls) {
        Buffer bird = birdCall(rng, c[1], 2 + rng.index(4));
        highpass(bird, 1500.0);
        placePeriodic(l.periodic, bird, c[0], s, rng.range(0.05, 0.1));
    }
    reverb(l.periodic, {0.7, 0.5, 1.1, 0.18, 1.0, 0.01});
    PinkNoise pink;
    Svf breeze;
    Drift d(rng, 0.3);
    // The centre of the breeze drifts between 500 and 900 Hz.
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] =
            static_cast<float>(breeze.band(pink.next(rng), 700.0 + 200.0 * d.next(rng), 0.8) * 0.06);
    return seamlessLoop(l.periodic, l.texture, s);
}

}  // namespace

// Registers the loops. The name is also the seed, so renaming a sound changes its random details
// as well as its file. Gains inside a recipe just set the balance between its parts, since
// finishing scales the result to the kAmbience peak and rms limits.
void addAmbienceSounds(Catalogue& c) {
    addLoop(c, "Ambience_Startup", "soft open fifth with slow beating and air", kAmbience, startup);
    addLoop(c, "Ambience_YellowHalls",
            "buzzing 120 Hz fluorescent hum with flickers and crackles, carpeted room air", kAmbience,
            yellowHalls);
    addLoop(c, "Ambience_DarkHall", "low beating drone, far-off thuds and a structural groan, rumble",
            kAmbience, darkHall);
    addLoop(c, "Ambience_Poolrooms", "water lapping at tiles, drips in a huge reverb, distant filter hush",
            kAmbience, poolrooms);
    addLoop(c, "Ambience_LevelFun",
            "party music through the walls on a warped tape, a crowd that is not there", kAmbience, levelFun);
    addLoop(c, "Ambience_ElectricalStation", "transformer hum and whine, arcing crackles, a zap", kAmbience,
            electricalStation);
    addLoop(c, "Ambience_RFYL", "tense 120 bpm bass ostinato, ticking, swelling tremolo strings", kAmbience,
            rfyl);
    addLoop(c, "Ambience_AbandonedOffice", "air vent with a rattling grille, wall clock ticks, a chair creak",
            kAmbience, abandonedOffice);
    addLoop(c, "Ambience_TheEnd", "wind through stacks, stirring pages, low minor choir", kAmbience, theEnd);
    addLoop(c, "Ambience_Ending", "warm major-ninth pad, birds, a light breeze", kAmbience, ending);
}

}  // namespace sfx
