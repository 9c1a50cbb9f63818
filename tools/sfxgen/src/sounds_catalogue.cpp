// The sounds that game code plays by name: drinking, the chase, pool splashes, obstacle bumps and the party
// level.

#include <iterator>

#include "effects.hpp"
#include "envelope.hpp"
#include "filters.hpp"
#include "oscillators.hpp"
#include "recipe.hpp"
#include "voices.hpp"

namespace sfx {

namespace {

Buffer almondWaterDrink(Rng& rng) {
    Buffer out = makeBuffer(1.9);
    // The cap comes off: a small plastic snap.
    mix(out, noiseHit(rng, 0.05, 1500.0, 9000.0, 0.0005, 0.006), 0.35);
    mix(out, modal(rng, {{2300, 0.015, 1.0}, {4100, 0.01, 0.5}}, 0.1, 0.02), 0.15);
    const double gulps[] = {0.25, 0.62, 0.98};
    for (double at : gulps) {
        // A swallow: the throat's low gulp with a wet click, then the water settling back in the bottle.
        Buffer gulp = bubble(rng.range(170.0, 230.0), 1.6, 0.05, 0.18);
        mix(gulp, noiseHit(rng, 0.12, 180.0, 1400.0, 0.006, 0.03), 0.5);
        mix(gulp, thump(110.0, 70.0, 0.02, 0.04, 0.15), 0.5);
        mixAt(out, gulp, at, 0.9);
        for (int b = 0; b < 4; ++b) {
            Buffer glug = bubble(rng.range(500.0, 1300.0), rng.range(0.6, 1.5), rng.range(0.015, 0.035), 0.1);
            mixAt(out, glug, at + rng.range(0.08, 0.3), rng.range(0.1, 0.25));
        }
    }
    // A faint, almost magical shimmer as the boost takes hold.
    Buffer shimmer = bell(1320.0, 0.9, 0.5, 0.35);
    mix(shimmer, bell(1980.0, 0.9, 0.4, 0.3), 0.6);
    mixAt(out, shimmer, 1.25, 0.12);
    Buffer air = whoosh(rng, 0.6, 1500.0, 7000.0, 1.2, 0.6);
    mixAt(out, air, 1.15, 0.2);
    highpass(out, 80.0);
    reverb(out, {0.5, 0.6, 0.8, 0.15, 1.0, 0.005}, 0.2);
    return out;
}

Buffer chaseActivated(Rng& rng) {
    const double len = 2.8;
    Buffer out = makeBuffer(len);
    // A dissonant string stab: a cluster of detuned saws with bowing tremolo, the filter opening then
    // closing.
    const double notes[] = {50, 51, 57, 70, 76, 77};
    Buffer cluster = makeBuffer(len);
    for (double n : notes) {
        for (int v = 0; v < 3; ++v) {
            Saw saw(rng.uniform());
            Svf lp;
            const double f = midiHz(n) * cents((v - 1) * 14.0 + rng.bipolar() * 4.0);
            const double trem = rng.range(9.0, 12.0);
            for (std::size_t i = 0; i < cluster.size(); ++i) {
                const double t = toSeconds(i);
                const double cutoff = 700.0 + 5200.0 * hit(t, 0.04, 0.5);
                const double amp = hit(t, 0.015, 0.9) * (0.8 + 0.2 * std::sin(kTwoPi * trem * t));
                cluster[i] += static_cast<float>(lp.low(saw.next(f), cutoff, 1.2) * amp * 0.08);
            }
        }
    }
    fadeOut(cluster, 0.3);
    mix(out, cluster);
    // A thin rising screech above it all.
    Buffer screech = makeBuffer(len);
    Phasor car, mod;
    for (std::size_t i = 0; i < screech.size(); ++i) {
        const double t = toSeconds(i);
        const double f = glide(1900.0, 2500.0, t / 1.5) * (1.0 + 0.012 * std::sin(kTwoPi * 6.0 * t));
        const double m = sineAt(mod.step(f * 1.005)) * 1.5;
        screech[i] = static_cast<float>(std::sin(kTwoPi * car.step(f) + m) * swell(t, 0.0, 2.2, 0.25));
    }
    mix(out, screech, 0.12);
    // The hit underneath: a falling sub boom and a dark burst.
    Buffer boom = thump(120.0, 32.0, 0.08, 0.6, 2.0);
    mix(boom, noiseHit(rng, 0.6, 30.0, 1800.0, 0.001, 0.12), 0.7);
    saturate(boom, 2.5);
    mix(out, boom, 0.9);
    reverb(out, {0.88, 0.45, 1.3, 0.35, 1.0, 0.02}, 1.0);
    saturate(out, 1.3);
    return out;
}

Buffer chaseHeartbeat(Rng& rng) {
    Buffer out = makeBuffer(3.4);
    // Racing and speeding up: lub-dub, each beat a little sooner.
    double at = 0.02;
    double gap = 0.64;
    for (int beat = 0; beat < 6; ++beat) {
        Buffer lub = thump(75.0, 42.0, 0.03, 0.07, 0.35);
        mix(lub, noiseHit(rng, 0.2, 25.0, 220.0, 0.004, 0.04), 0.6);
        Buffer dub = thump(90.0, 48.0, 0.025, 0.055, 0.3);
        mix(dub, noiseHit(rng, 0.2, 25.0, 260.0, 0.003, 0.03), 0.5);
        const double level = 0.75 + 0.05 * beat;
        mixAt(out, lub, at, level);
        mixAt(out, dub, at + 0.17, level * 0.7);
        at += gap;
        gap *= 0.93;
    }
    lowpass(out, 420.0);
    saturate(out, 1.8);
    reverb(out, {0.4, 0.8, 0.7, 0.1, 1.0, 0.0}, 0.2);
    return out;
}

Buffer poolSplash(Rng& rng, int v) {
    Buffer out = makeBuffer(1.6);
    // The break of the surface, its spray falling in pitch.
    mix(out, thump(220.0, 80.0, 0.02, 0.05, 0.3), 0.5);
    mix(out, noiseHit(rng, 0.6, 200.0, 9000.0, 0.003, 0.1), 0.8);
    mix(out, whoosh(rng, 0.5, 6000.0 - 600.0 * v, 500.0, 1.0, 0.1), 0.9);
    // Churning water: band-passed noise with a fast, irregular tremor.
    Buffer churn = makeBuffer(0.9);
    Svf band;
    Drift tremor(rng, 35.0);
    for (std::size_t i = 0; i < churn.size(); ++i) {
        const double t = toSeconds(i);
        const double amp = hit(t, 0.03, 0.22) * (0.6 + 0.4 * tremor.next(rng));
        churn[i] = static_cast<float>(band.band(rng.bipolar(), 900.0, 0.8) * amp);
    }
    fadeOut(churn, 0.1);
    mixAt(out, churn, 0.02, 0.6);
    for (int b = 0; b < 18 + 3 * v; ++b) {
        Buffer bub = bubble(rng.range(300.0, 1500.0), rng.range(0.5, 2.0), rng.range(0.01, 0.04), 0.12);
        mixAt(out, bub, rng.range(0.04, 0.65), rng.range(0.08, 0.22));
    }
    for (int d = 0; d < 7; ++d) {
        Buffer drop = bubble(rng.range(1500.0, 4000.0), rng.range(0.5, 1.2), rng.range(0.006, 0.02), 0.06);
        mixAt(out, drop, rng.range(0.25, 1.0), rng.range(0.08, 0.2));
    }
    highpass(out, 60.0);
    reverb(out, {0.85, 0.45, 1.15, 0.3, 1.0, 0.015}, 0.6);
    return out;
}

Buffer obstacleCollisionPlayer(Rng& rng, int v) {
    Buffer out = makeBuffer(0.55);
    const double pitch = 1.0 + 0.08 * (v - 1) + 0.03 * rng.bipolar();
    // A hollow box of cardboard and thin wood: low, quickly damped resonances.
    Buffer box = modal(rng,
                       {{140 * pitch, 0.045, 1.0},
                        {305 * pitch, 0.03, 0.7},
                        {520 * pitch, 0.02, 0.5},
                        {910 * pitch, 0.012, 0.3},
                        {1600 * pitch, 0.007, 0.2}},
                       0.4, 0.05);
    mix(box, thump(115.0, 60.0, 0.015, 0.04, 0.3), 0.7);
    mix(box, noiseHit(rng, 0.1, 100.0, 2600.0, 0.0008, 0.025), 0.7);
    mix(out, box);
    // It slides a little under the push.
    mixAt(out, whoosh(rng, 0.18, 1400.0, 500.0, 1.3, 0.25), 0.03, 0.25);
    reverb(out, {0.5, 0.5, 0.9, 0.12, 1.0, 0.006}, 0.2);
    return out;
}

Buffer partyHorn(Rng& rng, double seconds, double f0, double f1, double drive) {
    Buffer out = makeBuffer(seconds);
    Saw a(rng.uniform()), b(rng.uniform());
    Svf band;
    Drift flutter(rng, 14.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double f = glide(f0, f1, t / seconds) * (1.0 + 0.02 * flutter.next(rng));
        // A paper reed buzzing: two slightly beating saws pushed into a narrow band.
        const double s = a.next(f) + 0.7 * b.next(f * cents(18.0));
        const double y = band.band(s, 1400.0, 1.5) + 0.3 * s;
        out[i] = static_cast<float>(softClip(y * drive, 2.0) * swell(t, 0.0, seconds, 0.1));
    }
    lowpass(out, 6000.0);
    return out;
}

Buffer partypooperAttack(Rng& rng) {
    Buffer out = makeBuffer(1.8);
    // The balloon bursts.
    mix(out, noiseHit(rng, 0.12, 300.0, 13000.0, 0.0002, 0.012), 1.2);
    mix(out, thump(320.0, 90.0, 0.008, 0.03, 0.15), 0.8);
    // A blaring, broken party horn that sags out of tune.
    mixAt(out, partyHorn(rng, 0.75, 430.0, 260.0, 3.0), 0.05, 0.55);
    mixAt(out, partyHorn(rng, 0.75, 610.0, 360.0, 3.0), 0.07, 0.35);
    // Crunch: a fast cluster of cracks.
    for (int k = 0; k < 7; ++k) {
        Buffer crack = noiseHit(rng, 0.06, 500.0, 6000.0, 0.0003, rng.range(0.004, 0.012));
        mix(crack, modal(rng, {{rng.range(600, 1500), 0.01, 1.0}}, 0.06), 0.4);
        mixAt(out, crack, 0.02 + rng.range(0.0, 0.18), rng.range(0.4, 0.9));
    }
    Buffer boom = thump(95.0, 35.0, 0.06, 0.35, 1.2);
    saturate(boom, 2.0);
    mix(out, boom, 0.9);
    // Confetti settling.
    mixAt(out, rustle(rng, 0.9, 900.0, 2500.0, 10000.0), 0.15, 0.25);
    reverb(out, {0.7, 0.5, 1.0, 0.22, 1.0, 0.01}, 0.5);
    saturate(out, 1.5);
    return out;
}

Buffer musicBoxNote(Rng& rng, double hz, double seconds) {
    // A plucked steel tine: a strong fundamental, weak inharmonic overtones, a tiny click of the pin.
    Buffer n = modal(rng, {{hz, 0.7, 1.0}, {hz * 3.93, 0.12, 0.3}, {hz * 8.1, 0.04, 0.12}}, seconds, 0.002);
    mix(n, noiseHit(rng, 0.02, 3000.0, 12000.0, 0.0002, 0.002), 0.2);
    return n;
}

Buffer partypooperInstructionText(Rng& rng) {
    Buffer out = makeBuffer(2.6);
    // A music box winding down: a wrong-sounding little tune, each note flatter than it should be.
    const double notes[] = {76, 79, 83, 82, 75, 76, 71};
    double at = 0.02;
    for (std::size_t k = 0; k < std::size(notes); ++k) {
        const double sag = cents(-12.0 * static_cast<double>(k) + rng.bipolar() * 8.0);
        mixAt(out, musicBoxNote(rng, midiHz(notes[k]) * sag, 1.2), at, k == 3 ? 0.8 : 0.6);
        at += 0.19 + 0.035 * static_cast<double>(k);
    }
    // A tired, distant party horn closes it.
    Buffer horn = partyHorn(rng, 0.5, 360.0, 300.0, 1.5);
    lowpass(horn, 1800.0);
    mixAt(out, horn, 1.85, 0.22);
    reverb(out, {0.8, 0.4, 1.1, 0.3, 1.0, 0.02}, 0.6);
    return out;
}

}  // namespace

void addCatalogueSounds(Catalogue& c) {
    addOne(c, "Item_AlmondWater_Drink", "cap snap, three gulps with bottle glugs, a faint shimmer", kEffect,
           almondWaterDrink);
    addOne(c, "Monster_Chase_Activated", "chase sting: sub boom, dissonant tremolo string cluster, screech",
           kSting, chaseActivated);
    addOne(c, "Monster_Chase_Heartbeat", "six racing heartbeats, speeding up", {-3.0}, chaseHeartbeat);
    addVariants(c, "LVLPoolrooms_Splash", 3,
                "wading into pool water: spray, churn, bubbles, drips, tiled reverb", kEffect, poolSplash);
    addVariants(c, "LVLRFYL_Obstacle_Collision_Player", 3,
                "player bumps a cardboard box: hollow knock, slide", kEffect, obstacleCollisionPlayer);
    addOne(c, "Monster_Partypooper_Attack", "balloon burst, broken party horn, crunch, boom, confetti",
           kSting, partypooperAttack);
    addOne(c, "Monster_Partypooper_InstructionText", "sagging music-box phrase and a tired party horn",
           kEffect, partypooperInstructionText);
}

}  // namespace sfx
