#pragma once

#include "signal.hpp"

namespace sfx {

struct ReverbSettings {
    double size = 0.7;     // comb feedback, 0 (dry room) .. 0.98 (hall); sets the decay time
    double damping = 0.4;  // high-frequency loss per reflection, 0 .. 1
    double spread = 1.0;   // scales every delay length: small rooms < 1 < large halls
    double wet = 0.3;
    double dry = 1.0;
    double predelay = 0.0;  // seconds before the first reflection
};

// Schroeder-Moorer reverb (eight damped combs into four allpasses). The buffer grows by `tail` seconds so the
// decay is not cut off.
void reverb(Buffer& b, const ReverbSettings& settings, double tail = 0.0);

// Feedback echo with a low-pass in the loop, so each repeat is duller than the one before.
void echo(Buffer& b, double delaySeconds, double feedback, double wet, double dampHz, double tail = 0.0);

// Soft saturation normalised so that a full-scale input stays at full scale.
void saturate(Buffer& b, double drive);
double softClip(double x, double drive);
// Folds a signal back at +-1 for harsh, buzzy overtones.
double fold(double x);

// Wow and flutter: reads the signal through a delay swept by a sine, as a warped tape would play it. A rate
// on whole cycles of a loop keeps the loop periodic.
void warble(Buffer& b, double depthSeconds, double rateHz, double phase = 0.0);

// Coarser resolution and a lower sample rate: the sound of a cheap speaker or an old recording.
void crush(Buffer& b, int bits, int holdSamples);

}  // namespace sfx
