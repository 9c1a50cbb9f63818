// The player's footsteps, one sound per level named after its scene, three clips each, each on its own floor.

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

// Heel then toe: most floors answer twice per step, the toe softer.
struct Strike {
    // Offset in seconds from the start of the clip, passed to mixAt as the start of this strike.
    double at;
    double gain;
};
// The heel is fixed at time 0 and full gain; only the toe is random. A gap of 0.065 puts the toe
// between 0.052 and 0.078 s, at 35 to 55 percent of the heel's gain. The braces evaluate left to
// right, so the gap is drawn before the gain.
std::vector<Strike> heelToe(Rng& rng, double gap) {
    return {{0.0, 1.0}, {gap * rng.range(0.8, 1.2), rng.range(0.35, 0.55)}};
}

Buffer dampCarpet(Rng& rng, int v) {
    Buffer out = makeBuffer(0.45);
    // heelToe runs once, before the first pass, so both strikes are drawn ahead of the random
    // values used in the body. Each strike then gets its own thud pitch and noise.
    for (const Strike& s : heelToe(rng, 0.065)) {
        Buffer body = thump(rng.range(105, 125) - 6.0 * v, 58.0, 0.018, 0.045, 0.3);
        mix(body, noiseHit(rng, 0.3, 60.0, 650.0, 0.004, 0.045), 0.9);
        mixAt(out, body, s.at, s.gain);
    }
    // The wet give of a soaked carpet: a short band of noise rising in pitch as the foot lifts.
    Buffer squish = makeBuffer(0.12);
    Svf band;
    for (std::size_t i = 0; i < squish.size(); ++i) {
        const double t = toSeconds(i);
        // t / 0.12 runs from 0 to just under 1, so the glide covers the whole buffer. The 0.12
        // here, in swell and in makeBuffer must change together.
        squish[i] = static_cast<float>(band.band(rng.bipolar(), glide(500.0, 1500.0, t / 0.12), 3.0) *
                                       swell(t, 0.0, 0.12, 0.3));
    }
    mixAt(out, squish, 0.05, 0.22);
    // Filtering after the mix dulls thud and squish alike, and doing it before the reverb means
    // the room only hears the dulled step.
    lowpass(out, 2600.0);
    reverb(out, {0.45, 0.75, 0.8, 0.1, 1.0, 0.004}, 0.15);
    return out;
}

// The dry tap shared by hardConcrete and hurriedConcrete. It adds no room of its own, so each
// caller can place the same floor in a different space; a change here alters both levels.
Buffer concreteTap(Rng& rng, int v, double gap) {
    Buffer out = makeBuffer(0.3);
    // Drawn once outside the loop so that heel and toe ring at the same pitch. The variant part
    // alone gives 0.95, 1.0 and 1.05 for v of 0, 1 and 2.
    const double pitch = 1.0 + 0.05 * (v - 1) + 0.03 * rng.bipolar();
    for (const Strike& s : heelToe(rng, gap)) {
        Buffer hitb = modal(rng,
                            {{230 * pitch, 0.022, 1.0},
                             {540 * pitch, 0.016, 0.7},
                             {1350 * pitch, 0.01, 0.45},
                             {2700 * pitch, 0.006, 0.35}},
                            0.25, 0.06);
        mix(hitb, noiseHit(rng, 0.05, 1500.0, 9000.0, 0.0004, 0.005), 1.2);
        mix(hitb, thump(190.0, 90.0, 0.01, 0.025, 0.2), 0.8);
        mixAt(out, hitb, s.at, s.gain);
    }
    highpass(out, 70.0);
    return out;
}

Buffer hardConcrete(Rng& rng, int v) {
    Buffer out = concreteTap(rng, v, 0.075);
    // A long empty hall: a slapback off the far wall, then a large tail.
    echo(out, 0.19 + 0.01 * v, 0.35, 0.32, 2200.0, 0.6);
    // Comes after the echo so that the slapback feeds the tail as well as the direct step.
    reverb(out, {0.86, 0.45, 1.4, 0.3, 1.0, 0.02}, 0.5);
    return out;
}

Buffer hurriedConcrete(Rng& rng, int v) {
    // The short gap puts the toe 0.028 to 0.042 s after the heel, against 0.06 to 0.09 s in
    // hardConcrete, so the two strikes almost merge.
    Buffer out = concreteTap(rng, v, 0.035);
    // The scuff of a foot that is already moving on.
    Buffer scuff = whoosh(rng, 0.09, 3500.0, 900.0, 0.9, 0.2);
    mixAt(out, scuff, 0.01, 0.35);
    reverb(out, {0.55, 0.5, 0.9, 0.12, 1.0, 0.008}, 0.2);
    return out;
}

Buffer wetCeramic(Rng& rng, int v) {
    Buffer out = makeBuffer(0.6);
    const double pitch = 1.0 + 0.07 * (v - 1);
    for (const Strike& s : heelToe(rng, 0.06)) {
        Buffer tile = modal(rng,
                            {{950 * pitch, 0.012, 1.0},
                             {2150 * pitch, 0.009, 0.7},
                             {3700 * pitch, 0.006, 0.45},
                             {5300 * pitch, 0.004, 0.3}},
                            0.2, 0.05);
        mix(tile, noiseHit(rng, 0.04, 2000.0, 11000.0, 0.0003, 0.004), 1.0);
        mix(tile, thump(170.0, 100.0, 0.01, 0.02, 0.15), 0.5);
        mixAt(out, tile, s.at, s.gain * 0.8);
    }
    // The splash: a spray of noise and a few droplets falling back.
    Buffer spray = noiseHit(rng, 0.3, 900.0, 6500.0, 0.012, 0.06);
    mixAt(out, spray, 0.01, 0.45);
    // The count is drawn once, before the loop, so it stays fixed while the drops consume further
    // random values.
    const int drops = 3 + rng.index(3);
    for (int d = 0; d < drops; ++d) {
        Buffer drop = bubble(rng.range(1100.0, 2800.0), rng.range(0.4, 1.4), rng.range(0.008, 0.025), 0.08);
        mixAt(out, drop, rng.range(0.03, 0.3), rng.range(0.12, 0.3));
    }
    highpass(out, 90.0);
    reverb(out, {0.8, 0.4, 1.1, 0.3, 1.0, 0.012}, 0.4);
    return out;
}

Buffer squeakyCarpet(Rng& rng, int v) {
    Buffer out = makeBuffer(0.35);
    for (const Strike& s : heelToe(rng, 0.06)) {
        Buffer body = thump(rng.range(100, 120), 55.0, 0.02, 0.045, 0.25);
        mix(body, noiseHit(rng, 0.25, 70.0, 900.0, 0.004, 0.04), 0.8);
        mixAt(out, body, s.at, s.gain);
    }
    // Rubber on plastic: a thin pulse gliding up with a fast wobble, rung through a narrow band.
    const double len = rng.range(0.06, 0.1);
    // The squeak ends 1.4 to 1.9 times higher than it starts: for v of 1 it climbs from 990 Hz to
    // between 1386 and 1881 Hz.
    const double f0 = 850.0 + 140.0 * v, f1 = f0 * rng.range(1.4, 1.9);
    Buffer squeak = makeBuffer(len);
    Pulse pulse;
    Svf band;
    for (std::size_t i = 0; i < squeak.size(); ++i) {
        const double t = toSeconds(i);
        // At 28 Hz the wobble completes only about two to three cycles within the 0.06 to 0.1 s
        // squeak.
        const double f = glide(f0, f1, t / len) * (1.0 + 0.03 * std::sin(kTwoPi * 28.0 * t));
        // The band is centred on twice the current pitch, so it follows the second harmonic
        // through both glide and wobble.
        squeak[i] = static_cast<float>(band.band(pulse.next(f, 0.2), f * 2.0, 2.5) * swell(t, 0.0, len, 0.3));
    }
    // For v of 0 to 2 the squeak starts at 0.025 to 0.045 s, after the heel and before the
    // earliest toe at 0.048 s.
    mixAt(out, squeak, 0.025 + 0.01 * v, 0.28);
    reverb(out, {0.5, 0.6, 0.85, 0.12, 1.0, 0.005}, 0.15);
    return out;
}

Buffer metalGrating(Rng& rng, int v) {
    Buffer out = makeBuffer(0.7);
    const double base = rng.range(290.0, 360.0) * (1.0 + 0.06 * v);
    // Each call draws fresh noise through the captured rng, so no two hits are identical. Scaling
    // comes last, so level applies to the ring, the FM part and the noise together.
    auto plate = [&](double f, double level) {
        // Ratios of a thin plate: inharmonic, so it rings like metal rather than a note.
        Buffer p = modal(rng,
                         {{f, 0.16, 1.0},
                          {f * 2.32, 0.11, 0.8},
                          {f * 4.25, 0.08, 0.6},
                          {f * 6.63, 0.05, 0.45},
                          {f * 9.38, 0.03, 0.3}},
                         0.6, 0.02);
        mix(p, fm(f * 3.1, 1.41, 3.0, 0.3, 0.03, 0.3, 0.06), 0.35);
        mix(p, noiseHit(rng, 0.05, 1200.0, 10000.0, 0.0003, 0.006), 0.9);
        scale(p, level);
        return p;
    };
    // The thump stays outside plate so that only the first strike carries the weight of the foot;
    // the bounces are metal alone.
    mix(out, thump(150.0, 80.0, 0.01, 0.03, 0.2), 0.7);
    mix(out, plate(base, 1.0));
    // The loose grating settles with a couple of rattling bounces.
    double at = 0.0;
    double level = 0.5;
    // The condition draws from rng before every pass, so moving that draw out of the loop would
    // shift all later random values.
    for (int b = 0; b < 2 + rng.index(2); ++b) {
        // The offsets accumulate: the first bounce lands at 0.025 to 0.045 s, the second at 0.05
        // to 0.09 s.
        at += rng.range(0.025, 0.045);
        mixAt(out, plate(base * rng.range(0.97, 1.03), level), at);
        // Successive bounces play at 0.5, 0.275 and about 0.15.
        level *= 0.55;
    }
    highpass(out, 100.0);
    reverb(out, {0.8, 0.35, 1.3, 0.22, 1.0, 0.015}, 0.4);
    return out;
}

Buffer officeCarpet(Rng& rng, int v) {
    Buffer out = makeBuffer(0.3);
    for (const Strike& s : heelToe(rng, 0.07)) {
        // Each step of v lowers the start of the thud by 4 Hz, on top of the random spread.
        Buffer body = thump(rng.range(95.0, 110.0) - 4.0 * v, 52.0, 0.02, 0.04, 0.25);
        mix(body, noiseHit(rng, 0.2, 50.0, 420.0, 0.005, 0.035), 1.0);
        mixAt(out, body, s.at, s.gain);
    }
    // Nylon pile brushing against the sole.
    mixAt(out, noiseHit(rng, 0.08, 1200.0, 4500.0, 0.015, 0.02), 0.02, 0.08);
    reverb(out, {0.35, 0.8, 0.7, 0.08, 1.0, 0.003}, 0.1);
    return out;
}

Buffer woodCreak(Rng& rng, int v) {
    Buffer out = makeBuffer(0.8);
    const double pitch = 1.0 + 0.06 * (v - 1);
    Buffer knock = modal(rng,
                         {{185 * pitch, 0.05, 1.0},
                          {415 * pitch, 0.035, 0.6},
                          {790 * pitch, 0.02, 0.4},
                          {1340 * pitch, 0.012, 0.25}},
                         0.35, 0.04);
    mix(knock, thump(130.0, 75.0, 0.015, 0.035, 0.25), 0.7);
    mix(knock, noiseHit(rng, 0.05, 300.0, 4000.0, 0.0008, 0.008), 0.6);
    mix(out, knock);
    // Old floorboards give under the weight: a slow stick-slip creak.
    const double rate0 = 55.0 + 12.0 * v, rate1 = rate0 * rng.range(0.55, 0.8);
    // The first two resonances follow the variant's pitch, while the one at 1950 stays put in
    // every clip.
    Buffer cr =
        creak(rng, rng.range(0.28, 0.42), rate0, rate1, {540.0 * pitch, 1160.0 * pitch, 1950.0}, 14.0);
    mixAt(out, cr, 0.04, 0.55);
    highpass(out, 60.0);
    reverb(out, {0.72, 0.6, 1.2, 0.2, 1.0, 0.01}, 0.3);
    return out;
}

}  // namespace

// The generators above are local to this file, so this is their only way into the catalogue. Each
// must keep the (Rng&, int) signature that addVariants is given here.
void addFootstepSounds(Catalogue& c) {
    addVariants(c, "YellowHalls_Player_Footsteps", 3, "player step on damp carpet: soft thud and squish",
                kStep, dampCarpet);
    addVariants(c, "DarkHall_Player_Footsteps", 3,
                "player step on hard concrete, slapback and long hall tail", kStep, hardConcrete);
    addVariants(c, "Poolrooms_Player_Footsteps", 3,
                "player step on wet ceramic tiles, splash and drips, tiled reverb", kStep, wetCeramic);
    addVariants(c, "LevelFun_Player_Footsteps", 3, "player step on party carpet with a rubbery squeak", kStep,
                squeakyCarpet);
    addVariants(c, "ElectricalStation_Player_Footsteps", 3, "player step on metal grating: clank and rattle",
                kStep, metalGrating);
    addVariants(c, "RFYL_Player_Footsteps", 3, "hurried step on concrete with a scuff", kStep,
                hurriedConcrete);
    addVariants(c, "AbandonedOffice_Player_Footsteps", 3, "player step on office carpet, muffled", kStep,
                officeCarpet);
    addVariants(c, "TheEnd_Player_Footsteps", 3, "player step on old wooden boards: knock and creak", kStep,
                woodCreak);
}

}  // namespace sfx
