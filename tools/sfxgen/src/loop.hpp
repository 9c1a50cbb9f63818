#pragma once

#include <array>

#include "rng.hpp"
#include "signal.hpp"

namespace sfx {

// Loops are rendered over preroll + length + crossfade seconds in two layers: `periodic` holds content whose
// period divides the loop length (tones on whole-cycle frequencies, events placed with placePeriodic),
// `texture` holds noise. The tail past the loop end is faded into the head, linearly for the periodic layer
// (which lines up with itself) and at equal power for the noise (which does not), so the seam is click-free
// and keeps its level.
struct LoopSpec {
    double length = 6.0;
    double crossfade = 1.0;
    double preroll = 2.0;  // lets filters, reverbs and echoes settle before the loop begins
    double total() const { return preroll + length + crossfade; }
    // Seconds into the rendered layers at which loop time t (0 .. length) lies.
    double at(double t) const { return preroll + t; }
};

Buffer seamlessLoop(const Buffer& periodic, const Buffer& texture, const LoopSpec& spec);

// The nearest frequency that runs a whole number of cycles in the loop, so a tone meets itself at the seam.
double periodicHz(double hz, const LoopSpec& spec);

// Places an event at loop time t and at its repeats one loop earlier and later, so the layer stays periodic.
void placePeriodic(Buffer& layer, const Buffer& event, double t, const LoopSpec& spec, double gain = 1.0);

// A smooth random control signal in [-1, 1] that repeats exactly every loop: three sines on whole-cycle
// rates.
class PeriodicLfo {
public:
    PeriodicLfo(Rng& rng, const LoopSpec& spec, int maxCycles);
    double at(double seconds) const;

private:
    std::array<double, 3> rate_{}, phase_{}, amp_{};
};

}  // namespace sfx
