// Menu and interface sounds.

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

// A short sine blip with a soft attack, gliding from f0 to f1.
Buffer blip(double f0, double f1, double seconds, double tau) {
    Buffer out = makeBuffer(seconds);
    Sine s;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        // The glide spans the whole length while tau sets how soon the sound dies away, so with a
        // short tau the later part of the glide is barely heard. Equal f0 and f1 give a steady
        // tone, which several callers use.
        out[i] = static_cast<float>(s.next(glide(f0, f1, t / seconds)) * hit(t, 0.002, tau));
    }
    return out;
}

Buffer uiClick(Rng& rng) {
    Buffer out = blip(1250.0, 1100.0, 0.06, 0.012);
    mix(out, noiseHit(rng, 0.02, 2000.0, 9000.0, 0.0002, 0.0015), 0.4);
    mix(out, thump(320.0, 200.0, 0.004, 0.01, 0.05), 0.4);
    reverb(out, {0.3, 0.6, 0.5, 0.08, 1.0, 0.0}, 0.05);
    return out;
}

Buffer uiHover(Rng& rng) {
    Buffer out = blip(2400.0, 2500.0, 0.045, 0.006);
    mix(out, noiseHit(rng, 0.02, 4000.0, 10000.0, 0.0002, 0.001), 0.2);
    return out;
}

Buffer uiBack(Rng&) {
    Buffer out = blip(900.0, 880.0, 0.08, 0.03);
    // The lower blip starts at 0.07 s, overlapping the last 10 ms of the first.
    mixAt(out, blip(600.0, 560.0, 0.1, 0.04), 0.07);
    reverb(out, {0.35, 0.6, 0.5, 0.08, 1.0, 0.0}, 0.08);
    return out;
}

// A filtered tone gliding between pitches, as when tape stops or starts.
Buffer tapeGlide(Rng& rng, double f0, double f1, double seconds) {
    Buffer out = makeBuffer(seconds);
    Saw saw;
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double f = glide(f0, f1, t / seconds);
        // The cutoff stays at three times the pitch, so the tone keeps its colour while it glides
        // instead of growing duller or brighter.
        out[i] = static_cast<float>(lp.low(saw.next(f), f * 3.0, 0.8) * swell(t, 0.0, seconds, 0.15));
    }
    // The noise band moves with the tone at four times its pitch: in uiPause it falls from 1760 to
    // 600 Hz.
    mix(out, whoosh(rng, seconds, f0 * 4.0, f1 * 4.0, 1.5, 0.2), 0.3);
    return out;
}

Buffer uiPause(Rng& rng) {
    Buffer out = tapeGlide(rng, 440.0, 150.0, 0.3);
    mix(out, thump(140.0, 70.0, 0.01, 0.04, 0.2), 0.6);
    reverb(out, {0.45, 0.6, 0.7, 0.1, 1.0, 0.002}, 0.1);
    return out;
}

Buffer uiResume(Rng& rng) {
    // The same glide as in uiPause with the ends swapped, so the two sounds answer each other.
    Buffer out = tapeGlide(rng, 150.0, 440.0, 0.3);
    // The blip fills 0.22 to 0.3 s and so ends together with the glide.
    mixAt(out, blip(880.0, 880.0, 0.08, 0.03), 0.22, 0.4);
    reverb(out, {0.45, 0.6, 0.7, 0.1, 1.0, 0.002}, 0.1);
    return out;
}

Buffer uiAdvertReward(Rng& rng) {
    Buffer out = makeBuffer(1.2);
    // A bright reward arpeggio of little bells, and a glitter of noise after it.
    const double notes[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k) {
        // The modulation index falls from 1.5 to 0, so each note starts bright and settles into a
        // plain sine. The blip below strengthens the fundamental at the same pitch.
        Buffer b = fm(midiHz(notes[k]), 3.0, 1.5, 0.0, 0.08, 0.6, 0.25);
        mix(b, blip(midiHz(notes[k]), midiHz(notes[k]), 0.6, 0.3), 0.7);
        // Notes start 0.07 s apart but last 0.6 s, so they pile up into a chord, and the low gain
        // leaves room for the sum. The fifth starts at 0.28 s, just before the glitter at 0.3 s.
        mixAt(out, b, 0.07 * k, 0.3);
    }
    Buffer glitter = rustle(rng, 0.6, 700.0, 5000.0, 14000.0);
    mixAt(out, glitter, 0.3, 0.2);
    reverb(out, {0.6, 0.4, 0.9, 0.18, 1.0, 0.005}, 0.3);
    return out;
}

Buffer uiSliderTick(Rng& rng) {
    Buffer out = blip(3000.0, 3000.0, 0.025, 0.003);
    mix(out, noiseHit(rng, 0.01, 3000.0, 10000.0, 0.0001, 0.0008), 0.3);
    return out;
}

}  // namespace

// Each function listed takes only an Rng and returns a finished Buffer; a new sound needs the same
// shape to be added with addOne.
void addUiSounds(Catalogue& c) {
    addOne(c, "UI_Click", "soft click with a short blip", kUi, uiClick);
    addOne(c, "UI_Hover", "very soft high tick", kUi, uiHover);
    addOne(c, "UI_Back", "two-note falling blip", kUi, uiBack);
    addOne(c, "UI_Pause", "tape-stop glide down with a soft thunk", kUi, uiPause);
    addOne(c, "UI_Resume", "tape-start glide up with a blip", kUi, uiResume);
    addOne(c, "UI_Advert_Reward", "bright bell arpeggio and glitter", kUi, uiAdvertReward);
    addOne(c, "UI_Slider_Tick", "tiny tick", kUi, uiSliderTick);
}

}  // namespace sfx
