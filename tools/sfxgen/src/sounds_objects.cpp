// The lift, the guide arrow, tiles, the electric gate, the obstacle run, transitions, stings and tube lights.

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "loop.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

// Lift doors on their rail: a motor's hum and the rumble of rollers, over `seconds`.
Buffer liftDoors(Rng& rng, double seconds) {
    Buffer out = makeBuffer(seconds);
    Saw motor;
    Svf motorLp, rail;
    Drift roll(rng, 30.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // One envelope drives both pitch and loudness: the motor climbs from 98 towards 104 Hz as
        // the doors get going and sinks back as they slow.
        const double env = swell(t, 0.0, seconds, 0.5);
        const double m = motorLp.low(motor.next(98.0 + 6.0 * env), 400.0, 1.0);
        const double r = rail.band(rng.bipolar(), 700.0, 1.2) * (0.7 + 0.3 * roll.next(rng));
        // The square root lifts the quiet ends: an envelope of 0.25 still plays at half level, so
        // the doors are heard soon after they start to move.
        out[i] = static_cast<float>((m * 0.35 + r * 0.6) * std::sqrt(env));
    }
    return out;
}

Buffer liftDing(Rng& rng) {
    // Two gentle tones, the second a little flat, as if the chime was tired.
    auto tone = [&](double hz) {
        // The higher partials die sooner, and the top one sits at 4.1 rather than 4 times the
        // pitch, which gives the chime a little metal.
        Buffer t = modal(rng, {{hz, 0.9, 1.0}, {hz * 2.0, 0.3, 0.2}, {hz * 4.1, 0.08, 0.05}}, 2.0);
        mix(t, fm(hz, 1.0, 0.6, 0.0, 0.1, 2.0, 0.6), 0.3);
        return t;
    };
    Buffer d = tone(1318.5);
    // 20 cents flat turns 1046.5 Hz into about 1034.5 Hz.
    Buffer second = tone(1046.5 * cents(-20.0));
    mixAt(d, second, 0.38);
    return d;
}

Buffer liftOpen(Rng& rng) {
    Buffer out = makeBuffer(2.8);
    mix(out, liftDing(rng), 0.5);
    // The doors run from 0.75 to 2.45 s, and the stop below hits at 2.42 s, just before the motor
    // noise ends. If the length or start of the doors changes, the stop has to move with them.
    mixAt(out, liftDoors(rng, 1.7), 0.75, 0.6);
    // The doors knock into their stops.
    Buffer stop = modal(rng, {{180.0, 0.05, 1.0}, {430.0, 0.03, 0.5}, {1100.0, 0.015, 0.3}}, 0.3);
    mix(stop, thump(110.0, 60.0, 0.01, 0.04, 0.25), 0.8);
    mixAt(out, stop, 2.42, 0.6);
    reverb(out, {0.55, 0.5, 0.8, 0.15, 1.0, 0.004}, 0.3);
    return out;
}

Buffer liftClose(Rng& rng) {
    Buffer out = makeBuffer(2.4);
    mix(out, liftDoors(rng, 1.2), 0.6);
    // The doors meet with a heavy clunk, and the car starts to move.
    Buffer clunk = modal(rng, {{120.0, 0.08, 1.0}, {290.0, 0.05, 0.6}, {760.0, 0.02, 0.35}}, 0.5);
    mix(clunk, thump(95.0, 45.0, 0.02, 0.09, 0.4), 1.0);
    mix(clunk, noiseHit(rng, 0.1, 200.0, 5000.0, 0.0005, 0.01), 0.5);
    // The clunk lands 0.05 s before the doors finish at 1.2 s, so there is no gap between rolling
    // and closing. The car begins to move 0.2 s after it.
    mixAt(out, clunk, 1.15, 0.9);
    Buffer move = makeBuffer(1.0);
    Saw m;
    Svf lp;
    // The raw time serves as the glide position because this part is exactly 1.0 s long. With
    // another length it would have to be divided, as in the other glides.
    for (std::size_t i = 0; i < move.size(); ++i) {
        const double t = toSeconds(i);
        move[i] =
            static_cast<float>(lp.low(m.next(glide(50.0, 85.0, t)), 300.0, 1.2) * swell(t, 0.0, 1.0, 0.7));
    }
    mixAt(out, move, 1.35, 0.5);
    reverb(out, {0.55, 0.5, 0.8, 0.15, 1.0, 0.004}, 0.3);
    return out;
}

// An electric piano note (FM), for the lift's music.
Buffer epiano(double hz, double seconds) {
    // Uses no random numbers, so the same pitch and length give the same note. A quiet partner an
    // octave higher adds the bell-like edge.
    Buffer n = fm(hz, 1.0, 1.6, 0.2, 0.25, seconds, 0.6);
    mix(n, fm(hz * 2.0, 7.0, 0.6, 0.0, 0.05, seconds, 0.08), 0.15);
    return n;
}

Buffer liftAmbience(Rng& rng) {
    // The length is tied to the music: at 120 bpm a bar of four beats takes 2.0 s, and four bars
    // make 8.0 s.
    const LoopSpec s{8.0, 1.0, 1.5};
    Buffer periodic = makeBuffer(s.total());
    Buffer texture = makeBuffer(s.total());
    // Muzak from a tiny ceiling speaker: four bars of lazy seventh chords, a soft bass, at 120 bpm.
    const double chords[][4] = {{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 59}};
    const double roots[] = {41, 40, 38, 36};
    // The last chord starts at 6.0 + 1.5 = 7.5 s and lasts 0.7 s, so it rings to 8.2 s. The extra
    // half second holds that tail for placePeriodic to carry over the loop point.
    Buffer music = makeBuffer(s.length + 0.5);
    const double pattern[] = {0.0, 0.75, 1.5};
    for (int bar = 0; bar < 4; ++bar) {
        for (double off : pattern) {
            for (double n : chords[bar])
                mixAt(music, epiano(midiHz(n + 12.0) * cents(-8.0), 0.7), bar * 2.0 + off, 0.16);
        }
        for (int b = 0; b < 2; ++b) {
            // The first bass note of the bar is the root, the second, a second later, is the fifth
            // above it, seven semitones up.
            Buffer bass = modal(rng, {{midiHz(roots[bar] + 12.0 + (b ? 7.0 : 0.0)), 0.35, 1.0}}, 0.8);
            mixAt(music, bass, bar * 2.0 + b * 1.0, 0.4);
        }
    }
    fadeOut(music, 0.05);
    placePeriodic(periodic, music, 0.0, s);
    // The wow of the tape has to repeat with the loop: 0.75 Hz makes 6 whole swings in 8.0 s.
    warble(periodic, 0.002, periodicHz(0.75, s));
    // These two cuts and the saturation make the small speaker. The hum is added after them
    // because the 280 Hz cut would take away most of its 60 and 120 Hz.
    highpass(periodic, 280.0);
    lowpass(periodic, 3500.0);
    saturate(periodic, 1.5);
    // The car's own hum.
    for (std::size_t i = 0; i < periodic.size(); ++i) {
        const double t = toSeconds(i);
        periodic[i] +=
            static_cast<float>(0.08 * std::sin(kTwoPi * 60.0 * t) + 0.04 * std::sin(kTwoPi * 120.0 * t));
    }
    reverb(periodic, {0.4, 0.6, 0.6, 0.1, 1.0, 0.002});
    PinkNoise pink;
    Svf band;
    for (std::size_t i = 0; i < texture.size(); ++i)
        texture[i] = static_cast<float>(band.band(pink.next(rng), 400.0, 0.7) * 0.06);
    return seamlessLoop(periodic, texture, s);
}

Buffer arrowFlash(Rng& rng) {
    Buffer out = makeBuffer(1.0);
    // Each note carries a faint overtone at three times its pitch, and the second note, 1975.5 Hz,
    // lies about a fifth above the first.
    Buffer a = modal(rng, {{1318.5, 0.35, 1.0}, {3955.0, 0.08, 0.15}}, 0.9);
    Buffer b = modal(rng, {{1975.5, 0.3, 1.0}, {5926.0, 0.06, 0.1}}, 0.9);
    mix(out, a, 0.6);
    mixAt(out, b, 0.07, 0.45);
    fadeIn(out, 0.004);
    reverb(out, {0.75, 0.5, 1.0, 0.25, 1.0, 0.01}, 0.4);
    return out;
}

Buffer tileSpawn(Rng& rng) {
    Buffer out = thump(210.0, 120.0, 0.006, 0.012, 0.09);
    mix(out, noiseHit(rng, 0.05, 500.0, 3000.0, 0.0005, 0.003), 0.25);
    // Removes what click is left from the noise, and no reverb follows, so the tile stays short
    // and dull.
    lowpass(out, 2500.0);
    return out;
}

// A relay snapping over.
Buffer relay(Rng& rng) {
    Buffer r = modal(rng, {{820.0, 0.012, 1.0}, {2300.0, 0.008, 0.6}, {4100.0, 0.004, 0.4}}, 0.08, 0.03);
    mix(r, noiseHit(rng, 0.03, 1000.0, 10000.0, 0.0002, 0.003), 0.8);
    return r;
}

// A servo motor with its gearbox whine, its pitch gliding from f0 to f1.
Buffer servo(Rng& rng, double seconds, double f0, double f1) {
    Buffer out = makeBuffer(seconds);
    Saw motor;
    Sine gear;
    Svf band;
    Drift d(rng, 8.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // The drift is drawn once per sample and kept in f, so motor, band and gear waver
        // together. The gear runs at 13 times the motor: gliding from 70 to 150 Hz, it whines from
        // 910 to 1950 Hz.
        const double f = glide(f0, f1, t / seconds) * (1.0 + 0.01 * d.next(rng));
        const double v = band.band(motor.next(f), f * 4.0, 1.5) * 0.6 + gear.next(f * 13.0) * 0.12;
        out[i] = static_cast<float>(v * swell(t, 0.0, seconds, 0.15));
    }
    return out;
}

Buffer gateBuzz(double seconds) {
    // The pulse and band settings match those in gateHum, so the field sounds the same when it
    // dies, returns and idles. There is no envelope here; both callers fade the result themselves,
    // or it would start or stop with a click.
    Buffer out = makeBuffer(seconds);
    Pulse p;
    Svf band;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(band.band(p.next(120.0, 0.3), 900.0, 1.0));
    return out;
}

Buffer gateOpen(Rng& rng) {
    Buffer out = makeBuffer(1.7);
    mix(out, relay(rng), 0.7);
    // The servo runs from 0.08 to 1.08 s, and the clank at 1.05 s falls on its last moments.
    // gateClose plays the same glide backwards, from 150 down to 70 Hz.
    mixAt(out, servo(rng, 1.0, 70.0, 150.0), 0.08, 0.6);
    // The bars slide clear and knock home; the field dies with a crackle.
    Buffer clank = modal(
        rng, {{310.0, 0.12, 1.0}, {720.0, 0.08, 0.7}, {1320.0, 0.05, 0.5}, {2950.0, 0.02, 0.3}}, 0.5, 0.01);
    mixAt(out, clank, 1.05, 0.6);
    Buffer buzz = gateBuzz(0.5);
    fadeOut(buzz, 0.45);
    mix(out, buzz, 0.25);
    mixAt(out, crackles(rng, 0.2, 10, 1500.0), 0.02, 0.4);
    reverb(out, {0.7, 0.4, 1.1, 0.2, 1.0, 0.01}, 0.3);
    return out;
}

Buffer gateClose(Rng& rng) {
    Buffer out = makeBuffer(1.7);
    mix(out, servo(rng, 0.8, 150.0, 70.0), 0.6);
    // The bars slam shut, and the field comes back with a zap.
    Buffer slam = modal(rng, {{180.0, 0.2, 1.0}, {455.0, 0.12, 0.8}, {980.0, 0.07, 0.5}, {2300.0, 0.03, 0.3}},
                        0.7, 0.01);
    mix(slam, thump(100.0, 45.0, 0.02, 0.1, 0.5), 0.9);
    mix(slam, noiseHit(rng, 0.1, 300.0, 9000.0, 0.0003, 0.01), 0.6);
    // The slam comes at 0.78 s, just before the servo stops at 0.8 s. Zap and buzz wait until 0.82
    // s, so the field returns after the bars have met.
    mixAt(out, slam, 0.78, 0.8);
    Buffer zap = fm(2000.0, 0.51, 7.0, 1.0, 0.04, 0.25, 0.05);
    saturate(zap, 3.0);
    mixAt(out, zap, 0.82, 0.25);
    Buffer buzz = gateBuzz(0.8);
    fadeIn(buzz, 0.1);
    fadeOut(buzz, 0.6);
    mixAt(out, buzz, 0.82, 0.25);
    reverb(out, {0.7, 0.4, 1.1, 0.2, 1.0, 0.01}, 0.3);
    return out;
}

Buffer gateHum(Rng& rng) {
    const LoopSpec s{4.0, 0.6, 1.0};
    Buffer periodic = makeBuffer(s.total());
    Buffer texture = makeBuffer(s.total());
    // The field's buzz, pulsing slowly, with the odd crackle of something touching it.
    const double pulse = periodicHz(3.0, s);
    Pulse p;
    Saw saw;
    Svf band, lp;
    for (std::size_t i = 0; i < periodic.size(); ++i) {
        const double t = toSeconds(i);
        const double v = band.band(p.next(120.0, 0.3), 900.0, 1.0) + 0.5 * lp.low(saw.next(240.0), 1600.0);
        // The pulse, from 0.6 to 1.0, comes before the clipping, so the buzz gets rougher as well
        // as louder at its peaks. The 0.4 sets the level afterwards.
        periodic[i] = static_cast<float>(softClip(v * (0.8 + 0.2 * std::sin(kTwoPi * pulse * t)), 2.0) * 0.4);
    }
    placePeriodic(periodic, crackles(rng, 0.25, 12, 1500.0), 1.1, s, 0.3);
    placePeriodic(periodic, crackles(rng, 0.1, 5, 1500.0), 2.9, s, 0.25);
    Svf hiss;
    for (std::size_t i = 0; i < texture.size(); ++i)
        texture[i] = static_cast<float>(hiss.band(rng.bipolar(), 6000.0, 1.0) * 0.02);
    return seamlessLoop(periodic, texture, s);
}

// The random source goes unnamed because nothing here is random; the parameter keeps the signature
// the other loop recipes have.
Buffer almondWaterHum(Rng&) {
    const LoopSpec s{4.0, 0.8, 0.5};
    Buffer periodic = makeBuffer(s.total());
    // A soft, glassy chord, each tone paired with a near twin so it shimmers; a sparkle on top comes and
    // goes.
    const double tones[][2] = {{523.25, 1.0}, {783.99, 0.6}, {1318.5, 0.35}, {2093.0, 0.12}};
    const double trem = periodicHz(3.0, s);
    for (std::size_t i = 0; i < periodic.size(); ++i) {
        const double t = toSeconds(i);
        double v = 0.0;
        for (const auto& tone : tones) {
            // In a 4.0 s loop a tone repeats cleanly if it is a multiple of 0.25 Hz. 783.99 is not
            // one, so the pitch is passed through periodicHz first.
            const double f = periodicHz(tone[0], s);
            // The twin is 0.5 Hz higher, which beats once every 2 s, so twice per loop, and adds
            // two whole cycles that keep the loop closed. All the pairs share this offset and
            // phase, so they swell together.
            v += tone[1] * (std::sin(kTwoPi * f * t) + std::sin(kTwoPi * (f + 0.5) * t + 1.0));
        }
        const double sparkle =
            std::sin(kTwoPi * periodicHz(4186.0, s) * t) * (0.5 + 0.5 * std::sin(kTwoPi * trem * t));
        periodic[i] = static_cast<float>(v * 0.15 + sparkle * 0.03);
    }
    reverb(periodic, {0.6, 0.5, 0.9, 0.15, 1.0, 0.0});
    // There is no noise in this sound, so the texture layer is silence of the same length.
    return seamlessLoop(periodic, Buffer(periodic.size(), 0.0f), s);
}

// A small piece of wood or cardboard landing.
Buffer debris(Rng& rng, double size) {
    // Larger pieces sound lower: at size 0.6 the range is 500 to 1500 Hz, at 1.6 it is about 188
    // to 563 Hz. The size must be above zero.
    const double f = rng.range(300.0, 900.0) / size;
    Buffer d = modal(rng, {{f, 0.02, 1.0}, {f * 2.3, 0.012, 0.6}, {f * 4.1, 0.007, 0.35}}, 0.12, 0.05);
    mix(d, noiseHit(rng, 0.05, 300.0, 6000.0, 0.0003, 0.006), 0.5);
    return d;
}

Buffer obstacleBreak(Rng& rng) {
    Buffer out = makeBuffer(1.5);
    // The box gives way: a loud crack, the boom of its body, then its pieces skittering about.
    mix(out, noiseHit(rng, 0.15, 200.0, 9000.0, 0.0003, 0.02), 1.0);
    mix(out,
        modal(rng, {{210.0, 0.04, 1.0}, {560.0, 0.03, 0.7}, {1400.0, 0.015, 0.5}, {3100.0, 0.008, 0.3}}, 0.3,
              0.03),
        0.8);
    mix(out, thump(110.0, 45.0, 0.02, 0.1, 0.5), 0.9);
    mixAt(out, rustle(rng, 0.5, 1800.0, 400.0, 4000.0), 0.02, 0.5);
    for (int k = 0; k < 12; ++k) {
        // The power crowds the pieces towards the start: a draw of 0.5 gives about 0.34 s instead
        // of 0.49 s. The latest possible time is below 0.94 s, so the factor 1.0 - at, which makes
        // later pieces quieter, stays positive.
        const double at = 0.04 + 0.9 * std::pow(rng.uniform(), 1.6);
        mixAt(out, debris(rng, rng.range(0.6, 1.6)), at, rng.range(0.2, 0.6) * (1.0 - at));
    }
    reverb(out, {0.6, 0.5, 1.0, 0.15, 1.0, 0.006}, 0.3);
    return out;
}

Buffer obstacleBumpMonster(Rng& rng) {
    // Built like obstacleBreak but without its brightest parts: the highest mode is 780 Hz instead
    // of 3100 Hz and the noise stops at 3000 Hz, so the box sounds struck, not split.
    Buffer out = modal(
        rng, {{105.0, 0.06, 1.0}, {240.0, 0.04, 0.7}, {430.0, 0.025, 0.5}, {780.0, 0.015, 0.3}}, 0.5, 0.04);
    mix(out, thump(90.0, 40.0, 0.02, 0.08, 0.4), 1.0);
    mix(out, noiseHit(rng, 0.12, 100.0, 3000.0, 0.0006, 0.03), 0.7);
    mixAt(out, whoosh(rng, 0.25, 1000.0, 350.0, 1.2, 0.2), 0.03, 0.35);
    saturate(out, 1.5);
    reverb(out, {0.55, 0.5, 0.9, 0.12, 1.0, 0.006}, 0.2);
    return out;
}

Buffer transitionWhoosh(Rng& rng) {
    Buffer out = whoosh(rng, 1.2, 180.0, 5000.0, 1.4, 0.65);
    mix(out, whoosh(rng, 1.2, 300.0, 2500.0, 4.0, 0.7), 0.5);
    // A falling tone gives it weight.
    Buffer tone = makeBuffer(1.2);
    Sine s;
    // The tone falls from 300 to 60 Hz while the noise climbs, so the two move apart. The 1.2 in
    // the glide and the swell must match the buffer length.
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = toSeconds(i);
        tone[i] = static_cast<float>(s.next(glide(300.0, 60.0, t / 1.2)) * swell(t, 0.0, 1.2, 0.6));
    }
    mix(out, tone, 0.3);
    reverb(out, {0.75, 0.5, 1.2, 0.25, 1.0, 0.01}, 0.4);
    return out;
}

Buffer endingSting(Rng& rng) {
    Buffer out = makeBuffer(4.5);
    // Relief, but not quite: a major chord that swells and a bell that is slightly out of tune with it.
    PadParams chord;
    // C G D E G B, a C major chord with the seventh and ninth added, which is what keeps the
    // ending from sounding fully settled.
    chord.notes = {midiHz(48), midiHz(55), midiHz(62), midiHz(64), midiHz(67), midiHz(71)};
    chord.seconds = 4.0;
    chord.cutoffHz = 2200.0;
    chord.attack = 0.6;
    chord.release = 2.5;
    chord.choir = true;
    chord.vowel = kVowelA;
    chord.vibratoHz = 5.0;
    chord.vibratoDepth = 0.004;
    mix(out, pad(rng, chord), 0.9);
    // 15 cents flat puts this bell near 1037.5 Hz instead of 1046.5 Hz. The second bell is in tune
    // and enters half a second later.
    mix(out, bell(midiHz(84) * cents(-15.0), 4.0, 1.8, 0.6), 0.2);
    mixAt(out, bell(midiHz(79), 3.5, 1.5, 0.5), 0.5, 0.15);
    Buffer boom = thump(80.0, 36.0, 0.1, 0.9, 3.0);
    mix(out, boom, 0.6);
    reverb(out, {0.9, 0.45, 1.4, 0.4, 1.0, 0.03}, 1.0);
    return out;
}

Buffer jumpscareSting(Rng& rng) {
    ScreamParams p;
    p.seconds = 1.8;
    p.startHz = 320.0, p.peakHz = 1050.0, p.endHz = 620.0;
    p.voices = 4, p.detuneCents = 50.0;
    p.screech = 0.35, p.drive = 5.0;
    p.impact = 1.3;
    Buffer b = scream(rng, p);
    // A dissonant orchestral stab behind the scream.
    Buffer stab = makeBuffer(1.5);
    // 38 and 39 are a semitone apart and 45 and 51 a tritone, which makes the clash. Each note
    // needs its own oscillator and filter because both keep state from sample to sample.
    for (double n : {38.0, 39.0, 45.0, 51.0}) {
        Saw saw(rng.uniform());
        Svf lp;
        for (std::size_t i = 0; i < stab.size(); ++i) {
            const double t = toSeconds(i);
            // The cutoff starts bright and sinks towards 300 Hz, so the stab darkens as it rings.
            // At 0.25 each, the four notes share the headroom of one.
            stab[i] +=
                static_cast<float>(lp.low(saw.next(midiHz(n)), 300.0 + 3000.0 * expDecay(t, 0.15), 1.0) *
                                   hit(t, 0.005, 0.5) * 0.25);
        }
    }
    fadeOut(stab, 0.2);
    mix(b, stab, 0.8);
    reverb(b, {0.75, 0.5, 1.1, 0.22, 1.0, 0.01}, 0.3);
    saturate(b, 1.4);
    return b;
}

Buffer fluorescentHum(Rng& rng) {
    const LoopSpec s{4.0, 0.5, 0.5};
    // The hum goes in directly as the repeating layer, so it must itself fit the 4.0 s loop; a 120
    // Hz buzz does, with 480 cycles.
    Buffer hum = tubeHum(rng, s.total(), 3500.0);
    Svf hiss;
    Buffer texture = makeBuffer(s.total());
    for (std::size_t i = 0; i < texture.size(); ++i)
        texture[i] = static_cast<float>(hiss.band(rng.bipolar(), 7500.0, 1.2) * 0.01);
    return seamlessLoop(hum, texture, s);
}

Buffer fluorescentFlicker(Rng& rng) {
    const double len = 1.2;
    Buffer hum = tubeHum(rng, len, 3500.0);
    // The tube stutters: on and off at irregular short intervals, a ping of the starter, crackles at each
    // strike.
    std::vector<double> edges;
    double t = 0.0;
    bool on = true;
    // Plans the switching times in rising order before any audio is written, because both the gain
    // loop and the strike crackles need them. The last edge comes before 0.8 + 0.12 = 0.92 s.
    while (t < 0.8) {
        t += on ? rng.range(0.02, 0.09) : rng.range(0.02, 0.12);
        edges.push_back(t);
        on = !on;
    }
    Buffer out = makeBuffer(len);
    std::size_t e = 0;
    bool lit = true;
    double gain = 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double time = toSeconds(i);
        // Follows the same on and off sequence as the planning loop, since both begin lit. The
        // size check comes first so that nothing is read past the last edge.
        while (e < edges.size() && time >= edges[e]) {
            lit = !lit;
            ++e;
        }
        // A couple of milliseconds of slew so each switch is a crackle, not a digital click.
        gain += ((lit ? 1.0 : 0.05) - gain) * 0.02;
        out[i] = static_cast<float>(hum[i] * gain);
    }
    for (double edge : edges) {
        mixAt(out, noiseHit(rng, 0.02, 1500.0, 11000.0, 0.0002, 0.002), edge, rng.range(0.3, 0.7));
    }
    mixAt(out, modal(rng, {{2900.0, 0.01, 1.0}, {5200.0, 0.006, 0.5}}, 0.05), 0.0, 0.5);
    // The fade covers the end from 0.95 s, after the last possible edge, so it does not soften the
    // stutter. It also ends the sound quietly whether the tube finished lit or dark.
    fadeOut(out, 0.25);
    return out;
}

}  // namespace

// Recipes that end in seamlessLoop are registered with addLoop and the rest with addOne. Swapping
// the two would treat a one-shot as a loop, or the reverse.
void addObjectSounds(Catalogue& c) {
    addOne(c, "ExitDoor_Lift_Open", "tired two-tone lift chime, doors sliding open on their rail, stop knock",
           kEffect, liftOpen);
    addLoop(c, "ExitDoor_Lift_Ambience", "lift muzak from a tiny speaker, warped, over the car's hum",
            kAmbience, liftAmbience);
    addOne(c, "ExitDoor_Lift_Close", "doors sliding shut, heavy clunk, the car starting to move", kEffect,
           liftClose);
    addOne(c, "ExitArrow_Flash", "short soft two-note chime", kUi, arrowFlash);
    addOne(c, "Tile_Spawn", "very soft short thud for each placed tile", kWhisper, tileSpawn);
    addOne(c, "Gate_Open", "relay snap, servo rising, bars knocking home, field dying with a crackle",
           kEffect, gateOpen);
    addOne(c, "Gate_Close", "servo falling, bars slamming shut, the field coming back with a zap", kEffect,
           gateClose);
    addLoop(c, "Gate_Hum", "pulsing electric buzz of the gate's field with crackles", kAmbience, gateHum);
    addLoop(c, "Item_AlmondWater_Hum", "soft shimmering glassy chord with a sparkle", kAmbience,
            almondWaterHum);
    addOne(c, "LVLRFYL_Obstacle_Break", "box bursting: crack, boom, crumple, skittering pieces", kEffect,
           obstacleBreak);
    addOne(c, "LVLRFYL_Obstacle_Bump_Monster", "heavy thud of a monster into a box", kEffect,
           obstacleBumpMonster);
    addOne(c, "Transition_Whoosh", "rising noise whoosh with a falling tone", kEffect, transitionWhoosh);
    addOne(c, "Ending_Sting", "swelling major choir chord, slightly detuned bells, a low boom", kSting,
           endingSting);
    addOne(c, "Jumpscare_Sting", "generic scream with a dissonant brass-like stab and impact", kSting,
           jumpscareSting);
    addLoop(c, "Fluorescent_Hum", "steady 120 Hz fluorescent tube buzz", kAmbience, fluorescentHum);
    addOne(c, "Fluorescent_Flicker", "tube stuttering off and on with strike crackles and a starter ping",
           kEffect, fluorescentFlicker);
}

}  // namespace sfx
