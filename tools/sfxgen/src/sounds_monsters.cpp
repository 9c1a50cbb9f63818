// Each monster's presence loop, jumpscare and footsteps.

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "loop.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

// One vocal gesture: a glottal source gliding from pitch0 to pitch1 through a vowel, mixed with breath
// (0 voiced .. 1 whispered), with a rough wobble of the pitch (`rough`, a fraction).
struct Syllable {
    double seconds = 0.2;
    double pitch0 = 200.0, pitch1 = 180.0;
    Vowel vowel0 = kVowelA, vowel1 = kVowelA;
    double breath = 0.2;
    double rough = 0.02;
    // Zero switches the fry off, and syllable() then also skips the second wobble draw per sample.
    double fryHz = 0.0;  // vocal fry: a pulsing of the level, for growls and rattles
    // Relative to the length rather than in seconds: the 0.1 s laugh in smilerAmbience passes 0.2.
    // syllable() hands it to swell().
    double peak = 0.3;
};
// Saw and noise go through one formant filter, so the voiced and whispered parts speak the same
// vowel. Pitch and vowel glide together on x, which runs from 0 to just under 1 over the syllable.
Buffer syllable(Rng& rng, const Syllable& p) {
    Buffer out = makeBuffer(p.seconds);
    Saw saw(rng.uniform());
    FormantFilter formants;
    Drift wobble(rng, 20.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double x = t / p.seconds;
        const double f = glide(p.pitch0, p.pitch1, x) * (1.0 + p.rough * wobble.next(rng));
        // Breath crossfades the two sources, with the noise raised by 1.5: at 0.25 the saw gets
        // 0.75 and the noise 0.375. At 1.0 the saw is multiplied by zero, so the pitches stop
        // mattering.
        const double src = saw.next(f) * (1.0 - p.breath) + rng.bipolar() * p.breath * 1.5;
        double y = formants.process(src, mixVowel(p.vowel0, p.vowel1, x), 5.0);
        // The factor swings between 0.10 and 1.0, so the fry dips the level without silencing it
        // or flipping its sign. The wobble pushes the pulse phase about, which keeps the rattle
        // from sounding mechanical.
        if (p.fryHz > 0.0) y *= 0.55 + 0.45 * std::sin(kTwoPi * p.fryHz * t + 2.0 * wobble.next(rng));
        out[i] = static_cast<float>(y * swell(t, 0.0, p.seconds, p.peak));
    }
    return out;
}

// The ambiences put timed events and steady tones in periodic, laid out to repeat with the loop,
// and drifting noise or rattle in texture, which has no period of its own. seamlessLoop takes the
// pair and joins them.
struct Layers {
    Buffer periodic;
    Buffer texture;
};
Layers makeLayers(const LoopSpec& s) {
    return {makeBuffer(s.total()), makeBuffer(s.total())};
}
// Shared by the six ambiences, whose event times are written by hand for 5.0 s. Changing the
// length means moving those times too.
const LoopSpec kBed{5.0, 0.8, 1.5};

Buffer smilerAmbience(Rng& rng) {
    Layers l = makeLayers(kBed);
    // Two slow, deep breaths through a fixed grin, a wet idle rattle, and a breathy little laugh.
    for (int b = 0; b < 2; ++b) {
        // Two breath cycles of 2.5 s fill the 5.0 s bed. In the first, the inhale runs from 0.05
        // to 1.05 s and the exhale from 1.15 to 2.45 s, so the next inhale at 2.55 s follows after
        // the same 0.1 s pause.
        const double at = b * 2.5;
        Syllable in{1.0, 90.0, 95.0, kVowelI, kVowelE, 0.92, 0.05, 0.0, 0.6};
        Syllable out{1.3, 85.0, 70.0, kVowelA, kVowelO, 0.85, 0.05, 0.0, 0.25};
        placePeriodic(l.periodic, syllable(rng, in), at + 0.05, kBed, 0.5);
        placePeriodic(l.periodic, syllable(rng, out), at + 1.15, kBed, 0.8);
    }
    // The three notes start at 3.70, 3.84 and 3.98 s, over the second exhale, with 0.04 s between
    // them. Each starts 12 Hz lower than the last: 240, 228, 216.
    for (int k = 0; k < 3; ++k) {
        Syllable heh{0.1, 240.0 - 12.0 * k, 200.0 - 12.0 * k, kVowelE, kVowelE, 0.6, 0.04, 0.0, 0.2};
        placePeriodic(l.periodic, syllable(rng, heh), 3.7 + 0.14 * k, kBed, 0.35);
    }
    // A faint thin whine, like the air around the grin.
    Phasor ph;
    // The frequency changes with the vibrato, so the phase has to be accumulated in ph; sin(f * t)
    // with a moving f would bend the pitch more and more as t grows. The result is added, because
    // the breaths are already in this buffer.
    for (std::size_t i = 0; i < l.periodic.size(); ++i) {
        const double t = toSeconds(i);
        const double f =
            periodicHz(1750.0, kBed) * (1.0 + 0.004 * std::sin(kTwoPi * periodicHz(5.0, kBed) * t));
        l.periodic[i] += static_cast<float>(sineAt(ph.step(f)) * 0.012);
    }
    // The room goes on the voices and the whine here. The rattle below is written to the other
    // layer and stays dry.
    reverb(l.periodic, {0.6, 0.5, 0.9, 0.15, 1.0, 0.005});
    Saw rattle;
    Svf lp;
    Drift d(rng, 6.0);
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        // One drift feeds both the rattle's pitch here and its level on the next line, by
        // successive draws, so the two move in a related way.
        const double v = lp.low(rattle.next(44.0 * (1.0 + 0.03 * d.next(rng))), 160.0, 1.5);
        l.texture[i] = static_cast<float>(v * 0.12 * (0.7 + 0.3 * d.next(rng)));
    }
    return seamlessLoop(l.periodic, l.texture, kBed);
}

Buffer houndAmbience(Rng& rng) {
    Layers l = makeLayers(kBed);
    // A long low growl, then panting.
    Syllable growl{2.2, 72.0, 64.0, kVowelO, kVowelU, 0.25, 0.12, 27.0, 0.2};
    Buffer g = syllable(rng, growl);
    // The growl is distorted in its own buffer before it is placed. Saturating the whole layer
    // instead would also roughen the panting.
    saturate(g, 3.0);
    placePeriodic(l.periodic, g, 0.1, kBed, 0.8);
    // Seven pants, 0.3 s apart and 0.2 s long, run from 2.55 to 4.55 s, after the growl has ended
    // at 2.3 s. Even k are inhales, so the run starts and ends on one; they rise later and are
    // placed more quietly than the exhales.
    for (int k = 0; k < 7; ++k) {
        const bool inhale = k % 2 == 0;
        Syllable pant{0.2,  150.0, 140.0, inhale ? kVowelE : kVowelA, kVowelA,
                      0.95, 0.05,  0.0,   inhale ? 0.5 : 0.2};
        placePeriodic(l.periodic, syllable(rng, pant), 2.55 + 0.3 * k, kBed, inhale ? 0.4 : 0.6);
    }
    // The cut sits below the growl's lowest glide target of 64 Hz, so it trims rumble and leaves
    // the fundamental mostly alone. It comes before the reverb so that the rumble does not feed
    // the tail.
    highpass(l.periodic, 50.0);
    reverb(l.periodic, {0.55, 0.55, 0.9, 0.12, 1.0, 0.005});
    PinkNoise pink;
    Svf lp;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(lp.low(pink.next(rng), 250.0) * 0.06);
    return seamlessLoop(l.periodic, l.texture, kBed);
}

Buffer partypooperAmbience(Rng& rng) {
    Layers l = makeLayers(kBed);
    // Giggling, too high and too fast, falling away each time; rubber squeaking as it shifts.
    const double bursts[][2] = {{0.3, 620.0}, {2.1, 700.0}, {3.6, 560.0}};
    for (const auto& b : bursts) {
        // Gives 4 to 6 giggles. At 0.11 s apart and 0.085 s long, six of them take 0.635 s, so
        // even the longest burst ends before the next squeak or burst: the first is over by 0.935
        // s and the squeak comes at 1.3 s.
        const int count = 4 + rng.index(3);
        for (int k = 0; k < count; ++k) {
            // Each giggle is 6% lower than the one before: from 620 Hz the fourth is centred near
            // 515 Hz. The level falls alongside it by a factor of 0.85 per giggle.
            const double f = b[1] * std::pow(0.94, k);
            Syllable hee{0.085, f * 1.05, f * 0.92, kVowelI, kVowelE, 0.35, 0.03, 0.0, 0.15};
            Buffer s = syllable(rng, hee);
            placePeriodic(l.periodic, s, b[0] + 0.11 * k, kBed, 0.5 * std::pow(0.85, k));
        }
    }
    for (int k = 0; k < 2; ++k) {
        const double len = 0.12;
        Buffer squeak = makeBuffer(len);
        Pulse p;
        Svf band;
        const double f0 = rng.range(700.0, 1000.0);
        for (std::size_t i = 0; i < squeak.size(); ++i) {
            const double t = toSeconds(i);
            const double f = glide(f0, f0 * 1.6, t / len);
            // The band follows the pulse at twice its frequency, so the second harmonic stays
            // emphasised during the whole upward squeak. A fixed centre would let the tone fade in
            // and out as it glided past.
            squeak[i] = static_cast<float>(band.band(p.next(f, 0.2), f * 2.0, 3.0) * swell(t, 0.0, len, 0.4));
        }
        placePeriodic(l.periodic, squeak, 1.3 + 1.9 * k, kBed, 0.2);
    }
    // Saturating before the reverb dirties the giggles and squeaks themselves; the other way
    // round, the tail would be distorted as well.
    saturate(l.periodic, 2.0);
    reverb(l.periodic, {0.7, 0.45, 1.0, 0.25, 1.0, 0.01});
    PinkNoise pink;
    Svf lp;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(lp.low(pink.next(rng), 300.0) * 0.03);
    return seamlessLoop(l.periodic, l.texture, kBed);
}

Buffer papermaskAmbience(Rng& rng) {
    Layers l = makeLayers(kBed);
    // Whispered nonsense, syllable by syllable.
    const Vowel vowels[] = {kVowelA, kVowelE, kVowelI, kVowelO, kVowelU};
    double at = 0.2;
    // The last whisper starts before 4.4 s and lasts at most 0.22 s, so it ends before 4.62 s,
    // inside the 5.0 s bed. How many there are depends on the random lengths and gaps.
    while (at < 4.4) {
        const double len = rng.range(0.1, 0.22);
        // Breath is 1.0, so this is pure noise through the vowels; the 200 and 190 Hz are
        // placeholders that cannot be heard.
        Syllable w{len, 200.0, 190.0, vowels[rng.index(5)], vowels[rng.index(5)], 1.0, 0.0, 0.0, 0.3};
        placePeriodic(l.periodic, syllable(rng, w), at, kBed, rng.range(0.3, 0.6));
        // One gap in five or so is a long pause, as between words, and the rest are short, as
        // between syllables. The step is at least 0.12 s, which guarantees that the loop ends.
        at += len + (rng.chance(0.2) ? rng.range(0.25, 0.5) : rng.range(0.02, 0.08));
    }
    // The mask itself, stiff paper shifting.
    placePeriodic(l.periodic, rustle(rng, 0.6, 1100.0, 1500.0, 8000.0), 1.2, kBed, 0.35);
    placePeriodic(l.periodic, rustle(rng, 0.4, 900.0, 1500.0, 8000.0), 3.9, kBed, 0.3);
    // A ringing in the ears that will not stop.
    for (std::size_t i = 0; i < l.periodic.size(); ++i)
        l.periodic[i] +=
            static_cast<float>(std::sin(kTwoPi * periodicHz(2400.0, kBed) * toSeconds(i)) * 0.01);
    reverb(l.periodic, {0.65, 0.4, 1.0, 0.2, 1.0, 0.008});
    PinkNoise pink;
    Svf band;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(band.band(pink.next(rng), 3000.0, 0.7) * 0.02);
    return seamlessLoop(l.periodic, l.texture, kBed);
}

// Insect-like chittering: a rapid train of tiny resonant clicks.
Buffer chitter(Rng& rng, double seconds, double rate, double resonance) {
    // The extra 0.05 s leaves room for a click that starts just before the end, since a click is
    // 0.02 s long.
    Buffer out = makeBuffer(seconds + 0.05);
    double at = 0.0;
    while (at < seconds) {
        Buffer click = modal(rng, {{resonance, 0.004, 1.0}, {resonance * 1.7, 0.003, 0.5}}, 0.02, 0.1);
        mixAt(out, click, at, rng.range(0.4, 1.0) * swell(at, 0.0, seconds, 0.3));
        // Spacing is random around 1 / rate: at 34 clicks per second the average is about 29 ms,
        // and the gaps range from about 23 to 42 ms. The rate must be above zero, or the time
        // would not move forward.
        at += 1.0 / (rate * rng.range(0.7, 1.3));
    }
    return out;
}

Buffer skinstealerAmbience(Rng& rng) {
    Layers l = makeLayers(kBed);
    placePeriodic(l.periodic, chitter(rng, 0.7, 34.0, 2600.0), 0.4, kBed, 0.45);
    placePeriodic(l.periodic, chitter(rng, 0.45, 40.0, 3100.0), 2.2, kBed, 0.35);
    placePeriodic(l.periodic, chitter(rng, 0.9, 28.0, 2300.0), 3.5, kBed, 0.4);
    // Wet, laboured breathing and a low moan under it.
    for (int b = 0; b < 2; ++b) {
        // Unlike the other monsters' breaths this one has fry, at 13 Hz, which gives the breathing
        // its wet flutter.
        Syllable breath{1.1, 110.0, 100.0, kVowelU, kVowelO, 0.8, 0.08, 13.0, 0.4};
        placePeriodic(l.periodic, syllable(rng, breath), 0.2 + 2.5 * b, kBed, 0.6);
    }
    Syllable moan{1.8, 105.0, 88.0, kVowelO, kVowelU, 0.3, 0.03, 0.0, 0.5};
    placePeriodic(l.periodic, syllable(rng, moan), 2.9, kBed, 0.35);
    reverb(l.periodic, {0.6, 0.5, 0.9, 0.15, 1.0, 0.006});
    // Slick squelching.
    Svf band;
    // Two independent drifts: the faster one opens and closes the squelch, the slower one moves
    // its pitch around 500 Hz.
    Drift d(rng, 9.0), f(rng, 3.0);
    for (std::size_t i = 0; i < l.texture.size(); ++i) {
        // Drift values up to 0.3 give silence, so the squelching comes in separate patches. A
        // value of 0.5 leaves 0.2, which the final 0.12 scales to 0.024.
        const double amp = std::max(0.0, d.next(rng) - 0.3);
        l.texture[i] =
            static_cast<float>(band.band(rng.bipolar(), 500.0 + 300.0 * f.next(rng), 4.0) * amp * 0.12);
    }
    return seamlessLoop(l.periodic, l.texture, kBed);
}

Buffer clumpAmbience(Rng& rng) {
    Layers l = makeLayers(kBed);
    // Many throats moaning out of tune with each other.
    const double pitches[] = {88.0, 93.0, 131.0, 139.0};
    for (double p : pitches) {
        Syllable moan{
            rng.range(2.5, 3.5), p, p * rng.range(0.85, 0.95), kVowelO, kVowelA, 0.35, 0.04, 0.0, 0.5};
        // A moan of up to 3.5 s starting as late as 2.0 s can run to 5.5 s, past the 5.0 s bed. It
        // depends on placePeriodic to carry the rest across the loop point.
        placePeriodic(l.periodic, syllable(rng, moan), rng.range(0.0, 2.0), kBed, 0.3);
    }
    // A gut full of bubbles and a few insects crawling over it.
    for (int b = 0; b < 30; ++b) {
        Buffer bub = bubble(rng.range(140.0, 520.0), rng.range(0.8, 2.0), rng.range(0.02, 0.06), 0.2);
        placePeriodic(l.periodic, bub, rng.range(0.0, kBed.length), kBed, rng.range(0.15, 0.35));
    }
    placePeriodic(l.periodic, chitter(rng, 0.5, 45.0, 3400.0), 1.6, kBed, 0.15);
    placePeriodic(l.periodic, chitter(rng, 0.3, 50.0, 3900.0), 4.1, kBed, 0.12);
    // Takes the edge off moans, bubbles and insects together, before the reverb, so the tail is
    // dull too.
    lowpass(l.periodic, 5000.0);
    reverb(l.periodic, {0.6, 0.6, 0.9, 0.15, 1.0, 0.006});
    BrownNoise brown;
    Svf lp;
    for (std::size_t i = 0; i < l.texture.size(); ++i)
        l.texture[i] = static_cast<float>(lp.low(brown.next(rng), 150.0) * 0.2);
    return seamlessLoop(l.periodic, l.texture, kBed);
}

// A monster's shriek finished the same way for every monster: a short room, a last glue of saturation.
Buffer finishScare(Buffer b) {
    // The order matters: saturating after the reverb squeezes shriek and tail together, which
    // brings the tail up. The buffer is taken by value, so the caller's own copy is left as it
    // was.
    reverb(b, {0.6, 0.5, 0.9, 0.15, 1.0, 0.006}, 0.3);
    saturate(b, 1.4);
    return b;
}

Buffer smilerJumpscare(Rng& rng) {
    // Fields that are not set keep the defaults of ScreamParams. The impact is one of them here,
    // while the hound and the clump set their own.
    ScreamParams p;
    p.seconds = 1.9;
    p.startHz = 420.0, p.peakHz = 1300.0, p.endHz = 820.0;
    p.from = kVowelA, p.to = kVowelI;
    p.voices = 4, p.detuneCents = 40.0;
    p.screech = 0.4, p.drive = 5.0;
    Buffer b = scream(rng, p);
    // Teeth: a crackling grind riding on the shriek.
    mixAt(b, rustle(rng, 1.3, 2600.0, 2000.0, 11000.0), 0.05, 0.5);
    return finishScare(b);
}

Buffer houndJumpscare(Rng& rng) {
    ScreamParams p;
    p.seconds = 2.0;
    p.startHz = 170.0, p.peakHz = 520.0, p.endHz = 290.0, p.riseTime = 0.1;
    p.from = kVowelO, p.to = kVowelA;
    p.vibratoHz = 11.0, p.vibratoDepth = 0.08, p.jitter = 0.09;
    p.breath = 0.5, p.screech = 0.2, p.drive = 6.0;
    p.impact = 1.2, p.impactHz = 60.0;
    Buffer b = scream(rng, p);
    // A snarl under the roar.
    Syllable snarl{1.6, 95.0, 80.0, kVowelA, kVowelO, 0.3, 0.15, 31.0, 0.1};
    Buffer s = syllable(rng, snarl);
    // The snarl gets its heavy drive alone, so the scream keeps its own. finishScare later
    // saturates the two together, but only lightly.
    saturate(s, 5.0);
    mixAt(b, s, 0.02, 0.7);
    return finishScare(b);
}

Buffer partypooperJumpscare(Rng& rng) {
    ScreamParams p;
    p.seconds = 2.0;
    p.startHz = 360.0, p.peakHz = 920.0, p.endHz = 430.0;
    p.from = kVowelE, p.to = kVowelA;
    p.vibratoHz = 9.0, p.vibratoDepth = 0.11;  // the warble of a laugh turning into a scream
    p.voices = 3, p.screech = 0.25, p.drive = 5.5;
    Buffer b = scream(rng, p);
    // A party horn blown until it breaks.
    Buffer horn = makeBuffer(1.5);
    // Random starting phases keep the two reeds from lining up in the same way each time.
    Saw a(rng.uniform()), c(rng.uniform());
    Svf band;
    for (std::size_t i = 0; i < horn.size(); ++i) {
        const double t = toSeconds(i);
        const double f = glide(470.0, 300.0, t / 1.5);
        // The second reed is 35 cents sharp, about 2%: against 470 Hz it plays near 480 Hz, so the
        // horn beats at almost 10 Hz and slows to about 6 Hz as it falls to 300 Hz.
        const double v = band.band(a.next(f) + c.next(f * cents(35.0)), 1500.0, 1.2);
        horn[i] = static_cast<float>(softClip(v * 4.0, 3.0) * swell(t, 0.0, 1.5, 0.1));
    }
    // Filtered before mixing, so the scream keeps its highs while the horn loses its own.
    lowpass(horn, 6000.0);
    mixAt(b, horn, 0.03, 0.5);
    mix(b, noiseHit(rng, 0.1, 300.0, 12000.0, 0.0002, 0.012), 0.9);
    return finishScare(b);
}

Buffer papermaskJumpscare(Rng& rng) {
    ScreamParams p;
    p.seconds = 1.8;
    p.startHz = 700.0, p.peakHz = 1800.0, p.endHz = 1150.0, p.riseTime = 0.1;
    p.from = kVowelE, p.to = kVowelI;
    p.voices = 2, p.detuneCents = 25.0;
    p.screech = 0.6, p.screechRatio = 2.01, p.drive = 4.5;
    Buffer b = scream(rng, p);
    // Paper tearing as the mask comes at you.
    Buffer tear = rustle(rng, 0.5, 5000.0, 900.0, 9000.0);
    // The whoosh goes into the tear first, so both levels apply to it: 0.6 * 0.9 = 0.54 in the
    // final mix.
    mix(tear, whoosh(rng, 0.5, 1200.0, 6000.0, 1.5, 0.3), 0.6);
    mix(b, tear, 0.9);
    return finishScare(b);
}

Buffer skinstealerJumpscare(Rng& rng) {
    ScreamParams p;
    p.seconds = 2.2;
    p.startHz = 240.0, p.peakHz = 760.0, p.endHz = 330.0;
    p.from = kVowelU, p.to = kVowelA;
    p.jitter = 0.1, p.breath = 0.4, p.drive = 7.0;
    p.voices = 3, p.detuneCents = 60.0;
    Buffer b = scream(rng, p);
    // Ring-modulated so it stops sounding like a throat; the gurgle of something wet beneath.
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = toSeconds(i);
        // The factor moves between 0.10 and 1.0, so the scream's own pitch survives between the
        // added tones: a 760 Hz partial also gains 667 and 853 Hz. This runs before the bubbles
        // and chitter are mixed in, which therefore stay unmodulated.
        b[i] = static_cast<float>(b[i] * (0.55 + 0.45 * std::sin(kTwoPi * 93.0 * t)));
    }
    for (int k = 0; k < 25; ++k) {
        Buffer bub = bubble(rng.range(180.0, 600.0), rng.range(1.0, 2.0), rng.range(0.01, 0.03), 0.1);
        mixAt(b, bub, rng.range(0.0, 1.6), rng.range(0.2, 0.4));
    }
    mix(b, chitter(rng, 1.0, 45.0, 2800.0), 0.3);
    return finishScare(b);
}

Buffer clumpJumpscare(Rng& rng) {
    ScreamParams p;
    p.seconds = 2.05;
    p.startHz = 150.0, p.peakHz = 610.0, p.endHz = 240.0;
    p.from = kVowelO, p.to = kVowelE;
    p.voices = 6, p.detuneCents = 120.0;  // many mouths, none in tune
    p.screech = 0.3, p.screechRatio = 1.73, p.drive = 6.0;
    p.impact = 1.4, p.impactHz = 55.0;
    Buffer b = scream(rng, p);
    mix(b, chitter(rng, 1.4, 60.0, 3300.0), 0.35);
    return finishScare(b);
}

// Footsteps: each monster moves in its own way.
Buffer smilerStep(Rng& rng, int v) {
    // Higher v lowers the pitch by 5 Hz a step, but the random spread is 10 Hz wide, so
    // neighbouring variants can overlap. At v = 2 the range is 75 to 85 Hz.
    Buffer out = thump(rng.range(85.0, 95.0) - 5.0 * v, 48.0, 0.02, 0.06, 0.4);
    Buffer squelch = makeBuffer(0.1);
    Svf band;
    for (std::size_t i = 0; i < squelch.size(); ++i) {
        const double t = toSeconds(i);
        squelch[i] = static_cast<float>(band.band(rng.bipolar(), glide(1300.0, 450.0, t / 0.1), 3.0) *
                                        swell(t, 0.0, 0.1, 0.2));
    }
    mixAt(out, squelch, 0.01, 0.35);
    lowpass(out, 1800.0);
    reverb(out, {0.7, 0.6, 1.1, 0.2, 1.0, 0.01}, 0.2);
    return out;
}

Buffer houndStep(Rng& rng, int v) {
    Buffer out = makeBuffer(0.35);
    // Four feet: two padded landings close together, claws ticking on the floor.
    for (int paw = 0; paw < 2; ++paw) {
        // The first paw lands at 0 because the random delay is multiplied by zero, though the draw
        // still happens. The second follows 50 to 80 ms later, and softer.
        const double at = paw * rng.range(0.05, 0.08);
        Buffer pad = thump(rng.range(120.0, 140.0) + 8.0 * v, 70.0, 0.01, 0.03, 0.2);
        mix(pad, noiseHit(rng, 0.1, 80.0, 900.0, 0.002, 0.02), 0.7);
        mixAt(out, pad, at, paw == 0 ? 1.0 : 0.7);
        for (int c = 0; c < 2; ++c) {
            Buffer claw =
                modal(rng, {{rng.range(3200.0, 4600.0), 0.006, 1.0}, {rng.range(6000.0, 7500.0), 0.004, 0.5}},
                      0.03);
            mixAt(out, claw, at + rng.range(0.005, 0.03), 0.25);
        }
    }
    reverb(out, {0.55, 0.5, 0.9, 0.12, 1.0, 0.006}, 0.15);
    return out;
}

Buffer partypooperStep(Rng& rng, int v) {
    Buffer out = thump(rng.range(75.0, 85.0), 38.0, 0.03, 0.09, 0.5);
    const double len = 0.11;
    Buffer squeak = makeBuffer(len);
    Pulse p;
    Svf band;
    const double f0 = 520.0 + 80.0 * v;
    for (std::size_t i = 0; i < squeak.size(); ++i) {
        const double t = toSeconds(i);
        // On top of the upward glide there is a 4% flutter at 32 Hz, about three and a half swings
        // in the 0.11 s squeak. The band centre below uses the same f and follows both.
        const double f = glide(f0, f0 * 1.7, t / len) * (1.0 + 0.04 * std::sin(kTwoPi * 32.0 * t));
        squeak[i] = static_cast<float>(band.band(p.next(f, 0.25), f * 2.0, 2.5) * swell(t, 0.0, len, 0.3));
    }
    mixAt(out, squeak, 0.03, 0.3);
    saturate(out, 1.5);
    reverb(out, {0.6, 0.5, 1.0, 0.15, 1.0, 0.008}, 0.2);
    return out;
}

Buffer papermaskStep(Rng& rng, int v) {
    Buffer out = thump(rng.range(150.0, 170.0), 90.0, 0.008, 0.02, 0.15);
    mix(out, noiseHit(rng, 0.05, 400.0, 3000.0, 0.001, 0.01), 0.5);
    // Here v changes the length of the crinkle, not the pitch: at v = 2 it lasts 0.24 s.
    mixAt(out, rustle(rng, 0.18 + 0.03 * v, 1600.0, 1800.0, 8500.0), 0.01, 0.3);
    reverb(out, {0.6, 0.5, 1.0, 0.15, 1.0, 0.008}, 0.2);
    return out;
}

Buffer skinstealerStep(Rng& rng, int v) {
    Buffer out = thump(rng.range(95.0, 110.0), 55.0, 0.015, 0.045, 0.3);
    // Bare wet skin slapping the floor, then peeling off it.
    mix(out, noiseHit(rng, 0.12, 250.0, 3500.0, 0.0008, 0.025), 0.9);
    Buffer peel = makeBuffer(0.12);
    Svf band;
    for (std::size_t i = 0; i < peel.size(); ++i) {
        const double t = toSeconds(i);
        // The band sweeps upward, the reverse of the falling squelch in smilerStep, so the sound
        // lifts off the floor instead of pressing into it.
        peel[i] = static_cast<float>(band.band(rng.bipolar(), glide(600.0, 1800.0, t / 0.12), 4.0) *
                                     swell(t, 0.0, 0.12, 0.6));
    }
    mixAt(out, peel, 0.05 + 0.01 * v, 0.3);
    reverb(out, {0.55, 0.5, 0.9, 0.12, 1.0, 0.006}, 0.15);
    return out;
}

Buffer clumpStep(Rng& rng, int v) {
    Buffer out = thump(rng.range(58.0, 66.0) - 3.0 * v, 30.0, 0.04, 0.12, 0.6);
    mix(out, noiseHit(rng, 0.2, 150.0, 2500.0, 0.002, 0.04), 0.7);
    // The mass drags itself along after the heave.
    Buffer drag = whoosh(rng, 0.35, 600.0, 250.0, 0.8, 0.4);
    mix(drag, rustle(rng, 0.35, 700.0, 400.0, 3000.0), 0.5);
    mixAt(out, drag, 0.06, 0.45);
    for (int b = 0; b < 4; ++b)
        mixAt(out, bubble(rng.range(160.0, 420.0), 1.5, 0.03, 0.1), rng.range(0.02, 0.3), 0.2);
    saturate(out, 1.5);
    reverb(out, {0.6, 0.6, 1.0, 0.15, 1.0, 0.008}, 0.2);
    return out;
}

}  // namespace

void addMonsterSounds(Catalogue& c) {
    // One row per monster, filled by position. The texts beside the functions describe the sound
    // for the catalogue, so a change to a recipe should be matched there.
    struct MonsterSet {
        const char* name;
        Buffer (*ambience)(Rng&);
        const char* ambienceWhat;
        Buffer (*jumpscare)(Rng&);
        const char* jumpscareWhat;
        Buffer (*step)(Rng&, int);
        const char* stepWhat;
    };
    const MonsterSet monsters[] = {
        {"Smiler", smilerAmbience, "deep breaths through a grin, a wet rattle, a breathy laugh, a thin whine",
         smilerJumpscare, "high four-voice shriek with grinding teeth over a sub impact", smilerStep,
         "soft wet padding step"},
        {"Hound", houndAmbience, "long low growl with vocal fry, then panting", houndJumpscare,
         "roaring, snarling screech over a heavy impact", houndStep, "two padded paws and ticking claws"},
        {"Partypooper", partypooperAmbience, "too-high falling giggles and rubber squeaks",
         partypooperJumpscare, "laugh breaking into a scream, a party horn blown until it breaks, a burst",
         partypooperStep, "heavy rubbery bounce with a squeak"},
        {"Papermask", papermaskAmbience, "whispered nonsense, stiff paper shifting, ringing ears",
         papermaskJumpscare, "shrill whistling shriek and tearing paper", papermaskStep,
         "light tap with a paper crinkle"},
        {"Skinstealer", skinstealerAmbience, "chittering bursts, wet breathing, a low moan",
         skinstealerJumpscare, "wet gurgling ring-modulated scream with chittering", skinstealerStep,
         "wet skin slap peeling off"},
        {"Clump", clumpAmbience, "many out-of-tune moaning throats, gut bubbles, insects", clumpJumpscare,
         "six-mouthed dissonant roar with chittering over a deep impact", clumpStep,
         "heavy heave, wet slap and drag"},
    };
    // Each row gives one loop, one jumpscare and a set of footsteps. The names come from the row,
    // as in Monster_Hound_Ambience, so editing a name in the table renames everything made from
    // it.
    for (const MonsterSet& m : monsters) {
        const std::string base = std::string("Monster_") + m.name;
        addLoop(c, base + "_Ambience", m.ambienceWhat, kMonsterBed, m.ambience);
        addOne(c, base + "_Jumpscare", m.jumpscareWhat, kSting, m.jumpscare);
        addVariants(c, base + "_Footsteps", 3, m.stepWhat, kStep, m.step);
    }
}

}  // namespace sfx
