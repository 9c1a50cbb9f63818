// The final level's computer terminal, its code entry and the notes.

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

// A square-wave beep through a speaker too small for its bass.
Buffer beep(double hz, double seconds, double width = 0.5) {
    // The low pass inside the loop rounds off the pulse's sharp edges, and the high pass after it
    // removes the bass. One Svf serves the whole beep because its state has to carry from sample
    // to sample.
    Buffer out = makeBuffer(seconds);
    Pulse p;
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // The level climbs over the first 3 ms and falls over the last 10 ms, so a 0.05 s beep is
        // at full level from 0.003 to 0.04 s. Without these ramps the wave would start and stop
        // with a step, heard as a click.
        const double env = std::min(1.0, t / 0.003) * std::clamp((seconds - t) / 0.01, 0.0, 1.0);
        out[i] = static_cast<float>(lp.low(p.next(hz, width), 4500.0, 0.7) * env);
    }
    highpass(out, 250.0);
    return out;
}

// Static from the tube: sparse crackles on a hiss.
Buffer staticNoise(Rng& rng, double seconds, double level) {
    // The number of crackles follows the length at 60 per second, cut to a whole number: 0.45 s
    // gives 27 and 0.25 s gives 15. The buffer that comes back is 0.05 s longer than asked for,
    // which is why the loops below run to out.size().
    Buffer out = crackles(rng, seconds, static_cast<int>(seconds * 60.0), 1200.0);
    Svf band;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += static_cast<float>(band.band(rng.bipolar(), 5000.0, 0.8) * 0.2);
    // Level and swell are applied after the hiss has joined the crackles, so changing level keeps
    // the balance between the two.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(out[i] * level * swell(toSeconds(i), 0.0, seconds, 0.2));
    return out;
}

Buffer menuIn(Rng& rng) {
    Buffer out = makeBuffer(1.0);
    // The picture tube powers up: a thump, the rising whine of the flyback, static clearing, a boot chirp.
    mix(out, thump(90.0, 50.0, 0.02, 0.08, 0.4), 0.6);
    mix(out, noiseHit(rng, 0.1, 80.0, 3000.0, 0.001, 0.02), 0.4);
    // The whine gets a buffer of its own so that it can be shaped at full level and then mixed in
    // very quietly.
    Buffer whine = makeBuffer(0.9);
    Sine s;
    for (std::size_t i = 0; i < whine.size(); ++i) {
        const double t = toSeconds(i);
        // The min holds the pitch at 15734 Hz once 0.25 s have passed; without it the glide
        // position would run past 1, up to 3.6 at the end of the whine.
        whine[i] = static_cast<float>(s.next(glide(6000.0, 15734.0, std::min(1.0, t / 0.25))) *
                                      swell(t, 0.0, 0.9, 0.3));
    }
    mix(out, whine, 0.015);
    mixAt(out, staticNoise(rng, 0.45, 0.3), 0.02);
    // This chirp ends at 0.49 s and the next starts at 0.5 s, so a 10 ms gap separates them. Their
    // pitches stand 3 to 2, a rising fifth.
    mixAt(out, beep(880.0, 0.07), 0.42, 0.35);
    mixAt(out, beep(1320.0, 0.11), 0.5, 0.35);
    reverb(out, {0.4, 0.6, 0.6, 0.1, 1.0, 0.002}, 0.15);
    return out;
}

// No random numbers are drawn here, but the parameter stays because addOne is handed functions
// that take an Rng.
Buffer menuHighlight(Rng&) {
    Buffer out = beep(660.0, 0.06, 0.3);
    // The second tone enters at 0.065 s, 5 ms after the first has ended.
    mixAt(out, beep(990.0, 0.09, 0.3), 0.065);
    reverb(out, {0.4, 0.6, 0.6, 0.1, 1.0, 0.002}, 0.1);
    return out;
}

Buffer menuOut(Rng& rng) {
    Buffer out = makeBuffer(0.7);
    // The set switches off: the picture collapses with a falling tone and a last crackle.
    Buffer fall = makeBuffer(0.45);
    Sine s;
    for (std::size_t i = 0; i < fall.size(); ++i) {
        const double t = toSeconds(i);
        // The glide position needs no clamp here, since the buffer is 0.45 s long and t / 0.45
        // stays below 1.
        fall[i] = static_cast<float>(s.next(glide(1800.0, 90.0, t / 0.45)) * hit(t, 0.002, 0.15));
    }
    mix(out, fall, 0.5);
    mix(out, staticNoise(rng, 0.25, 0.3));
    mixAt(out, thump(80.0, 45.0, 0.02, 0.06, 0.3), 0.02, 0.5);
    reverb(out, {0.4, 0.6, 0.6, 0.1, 1.0, 0.002}, 0.15);
    return out;
}

Buffer codeSelect(Rng&) {
    Buffer out = beep(1175.0, 0.05, 0.25);
    reverb(out, {0.3, 0.6, 0.5, 0.08, 1.0, 0.0}, 0.05);
    return out;
}

// One pitch factor is drawn per call and shared by the press and the release, so both sound like
// the same key. With v at 1 the factor centres on 1.0, and each step of v moves it by 5 percent
// before the random part is added.
Buffer keyPress(Rng& rng, int v) {
    Buffer out = makeBuffer(0.14);
    // Down: a plastic clack with a low thock from the case; up: a lighter click.
    const double pitch = 1.0 + 0.05 * (v - 1) + 0.03 * rng.bipolar();
    Buffer down =
        modal(rng, {{2200 * pitch, 0.008, 1.0}, {3800 * pitch, 0.005, 0.6}, {5600 * pitch, 0.003, 0.4}}, 0.05,
              0.04);
    mix(down, noiseHit(rng, 0.02, 2000.0, 12000.0, 0.0002, 0.0015), 0.8);
    mix(down, thump(320.0 * pitch, 220.0, 0.004, 0.01, 0.05), 0.6);
    mix(out, down);
    Buffer up = modal(rng, {{2900 * pitch, 0.005, 1.0}, {4700 * pitch, 0.003, 0.5}}, 0.03, 0.04);
    // The release starts 55 to 75 ms after the press and lasts 30 ms, so it ends by 0.105 s,
    // inside the 0.14 s buffer.
    mixAt(out, up, rng.range(0.055, 0.075), 0.35);
    reverb(out, {0.3, 0.6, 0.5, 0.06, 1.0, 0.0}, 0.05);
    return out;
}

// The same two pitches as in menuHighlight, but with the default width of 0.5 and longer tones,
// which sets choosing apart from merely moving over an entry.
Buffer menuSelect(Rng&) {
    Buffer out = beep(660.0, 0.08);
    mixAt(out, beep(990.0, 0.14), 0.09);
    reverb(out, {0.4, 0.6, 0.6, 0.1, 1.0, 0.002}, 0.1);
    return out;
}

Buffer codeCorrect(Rng&) {
    Buffer out = makeBuffer(0.9);
    // These are MIDI note numbers. The factor of 0.5 below drops each by an octave, so 84 sounds
    // as 72. Notes start 0.09 s apart and the first three last 0.08 s, leaving 10 ms between them;
    // the last rings from 0.27 to 0.62 s.
    const double notes[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k)
        mixAt(out, beep(midiHz(notes[k]) * 0.5, k == 3 ? 0.35 : 0.08, 0.3), 0.09 * k, 0.4);
    reverb(out, {0.5, 0.5, 0.7, 0.12, 1.0, 0.003}, 0.2);
    return out;
}

Buffer codeWrong(Rng&) {
    Buffer out = makeBuffer(0.7);
    // A harsh buzzer twice, two saws a semitone-ish apart.
    for (int k = 0; k < 2; ++k) {
        Buffer buzz = makeBuffer(0.24);
        // Fresh oscillators in each pass make both buzzes start the same way. The fundamentals lie
        // 6.5 Hz apart, which gives a rough beat of 6.5 pulses a second.
        Saw a, b;
        for (std::size_t i = 0; i < buzz.size(); ++i) {
            const double t = toSeconds(i);
            // The envelope multiplies the signal after softClip, so the ramps change only the
            // loudness and not the amount of distortion.
            const double env = std::min(1.0, t / 0.004) * std::clamp((0.24 - t) / 0.02, 0.0, 1.0);
            buzz[i] = static_cast<float>(softClip((a.next(110.0) + b.next(116.5)) * 0.8, 3.0) * env);
        }
        lowpass(buzz, 3000.0);
        // The second buzz starts at 0.3 s, 60 ms after the first one ends at 0.24 s.
        mixAt(out, buzz, 0.3 * k, 0.5);
    }
    reverb(out, {0.4, 0.6, 0.6, 0.1, 1.0, 0.002}, 0.1);
    return out;
}

// The layers follow one timeline: seeks start from 0.05 to 2.05 s, chatter runs from 0.3 to about
// 2.3 s, the swell builds until 2.6 s, the glitch enters at 2.15 s and the boom lands at 2.6 s.
// The 2.6 appears in three places, as the end of the build, the cut and the boom's start, and
// these must move together.
Buffer runH97(Rng& rng) {
    const double len = 3.4;
    Buffer out = makeBuffer(len);
    // The drive grinds, data chatters, something underneath wakes up; then it all tears apart into a boom.
    for (int k = 0; k < 26; ++k) {
        Buffer seek = modal(
            rng, {{rng.range(900.0, 1600.0), 0.006, 1.0}, {rng.range(3000.0, 4500.0), 0.003, 0.5}}, 0.03);
        // An exponent below 1 pushes the random starts a little later: a draw of 0.5 becomes
        // 0.574, so that seek starts at about 1.2 s instead of 1.05 s.
        mixAt(out, seek, 0.05 + std::pow(rng.uniform(), 0.8) * 2.0, rng.range(0.15, 0.35));
    }
    for (int k = 0; k < 40; ++k) {
        // Beeps come every 50 ms with up to 10 ms of random delay, so their order never changes.
        // Their gain climbs from 0.06 at the first to about 0.12 at the last.
        const double at = 0.3 + k * 0.05 + rng.range(0.0, 0.01);
        mixAt(out, beep(rng.range(700.0, 3200.0), 0.03, rng.range(0.2, 0.5)), at, 0.12 * (0.5 + k / 80.0));
    }
    Buffer swellBuf = makeBuffer(len);
    // Notes 33 and 34 are a semitone apart and grind against each other, while 45 doubles 33 an
    // octave up.
    for (double n : {33.0, 34.0, 40.0, 45.0}) {
        Saw saw(rng.uniform());
        Svf lp;
        for (std::size_t i = 0; i < swellBuf.size(); ++i) {
            const double t = toSeconds(i);
            // Squaring x keeps the build low for long and steep at the end. At 1.3 s x is 0.5, so
            // the cutoff is 570 Hz and the level factor 0.075; at 2.6 s they reach 1920 Hz and
            // 0.3. The pitch meanwhile creeps up by 3 percent, about half a semitone.
            const double x = std::clamp(t / 2.6, 0.0, 1.0);
            swellBuf[i] += static_cast<float>(
                lp.low(saw.next(midiHz(n) * (1.0 + 0.03 * x)), 120.0 + 1800.0 * x * x, 1.5) * x * x * 0.3);
        }
    }
    // The swell stops dead, without a fade, at the moment the boom enters.
    for (std::size_t i = toSamples(2.6); i < swellBuf.size(); ++i) swellBuf[i] = 0.0f;
    mix(out, swellBuf);
    Buffer glitch = crackles(rng, 0.5, 60, 500.0);
    crush(glitch, 4, 8);
    mixAt(out, glitch, 2.15, 0.35);
    Buffer boom = thump(100.0, 30.0, 0.08, 0.5, 0.9);
    mix(boom, noiseHit(rng, 0.5, 30.0, 2000.0, 0.001, 0.1), 0.6);
    saturate(boom, 2.0);
    mixAt(out, boom, 2.6, 0.9);
    reverb(out, {0.8, 0.5, 1.2, 0.25, 1.0, 0.01}, 0.6);
    return out;
}

Buffer noteSeen(Rng& rng) {
    Buffer out = makeBuffer(1.5);
    // The paper unfolds; a faint, wrong chime hangs in the air with a breath.
    mix(out, rustle(rng, 0.45, 1500.0, 1200.0, 8000.0), 0.6);
    Buffer chime = bell(midiHz(76), 1.3, 0.8, 0.4);
    // Note 77 lowered by 30 cents lies 70 cents above the first bell, too narrow for a semitone,
    // and that makes the chime sound wrong.
    mix(chime, bell(midiHz(77) * cents(-30.0), 1.3, 0.7, 0.3), 0.7);
    mixAt(out, chime, 0.2, 0.2);
    mixAt(out, whoosh(rng, 0.7, 900.0, 2500.0, 2.0, 0.4), 0.25, 0.15);
    reverb(out, {0.8, 0.5, 1.2, 0.25, 1.0, 0.02}, 0.4);
    return out;
}

// Both directions sweep between the same 400 and 3200 Hz, only with the ends swapped, so they work
// as a pair; a change to one range should be matched in the other.
Buffer overhang(Rng& rng, bool toTransparent) {
    Buffer out = toTransparent ? whoosh(rng, 0.55, 400.0, 3200.0, 1.8, 0.6)
                               : whoosh(rng, 0.55, 3200.0, 400.0, 1.8, 0.35);
    if (toTransparent) {
        mixAt(out, bell(midiHz(86), 0.6, 0.3, 0.3), 0.25, 0.08);
    } else {
        mixAt(out, thump(110.0, 60.0, 0.02, 0.05, 0.25), 0.3, 0.4);
    }
    reverb(out, {0.6, 0.5, 1.0, 0.15, 1.0, 0.01}, 0.25);
    return out;
}

}  // namespace

void addTerminalSounds(Catalogue& c) {
    addOne(c, "LVLTheEnd_Computer_Menu_In",
           "picture tube powering up: thump, flyback whine, static, boot chirp", kUi, menuIn);
    addOne(c, "LVLTheEnd_Computer_Menu_Highlight", "soft rising two-tone terminal blip", kUi, menuHighlight);
    addOne(c, "LVLTheEnd_Computer_Menu_Out", "picture tube switching off: falling tone, crackle, thump", kUi,
           menuOut);
    addOne(c, "LVLTheEnd_Code_Select", "short terminal blip", kUi, codeSelect);
    addVariants(c, "LVLTheEnd_Code_Type", 3, "mechanical key press and release", kUi, keyPress);
    addOne(c, "LVLTheEnd_Computer_Menu_Select", "confirming two-note beep", kUi, menuSelect);
    addOne(c, "LVLTheEnd_Computer_Code_Correct", "rising four-note major arpeggio beep", kUi, codeCorrect);
    addOne(c, "LVLTheEnd_Computer_Code_Wrong", "harsh double buzzer", kUi, codeWrong);
    // The one entry here filed under kEffect; the rest are kUi.
    addOne(c, "LVLTheEnd_Computer_RunH97", "drive seeks, data chatter, ominous rising swell, glitch, boom",
           kEffect, runH97);
    addOne(c, "LVLTheEnd_Note_Seen", "paper unfolding, a faint wrong chime and a breath", kUi, noteSeen);
    // The lambda fixes the flag, because addOne is given functions that take only an Rng.
    addOne(c, "LVLTheEnd_Overhang_Transparent", "soft airy rising whoosh with a faint glint", kUi,
           [](Rng& rng) { return overhang(rng, true); });
    addOne(c, "LVLTheEnd_Overhang_Opaque", "soft falling whoosh settling with a low thud", kUi,
           [](Rng& rng) { return overhang(rng, false); });
}

}  // namespace sfx
