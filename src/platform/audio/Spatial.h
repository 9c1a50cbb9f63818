#pragma once
// Where a placed sound sits relative to the listener, as two channel gains.
//
// Rolloff: full volume up to `nearDistance`; beyond it the inverse-distance law (gain near / d, so twice as
// far is 6 dB quieter), and over the last quarter of the way from near to far a smooth fade to silence, so
// that a source leaving the range does not drop out with a step. At and beyond `farDistance` the gain is 0
// and the mixer skips the voice's samples altogether.
//
// Panning: by the listener-to-source direction in the plane (x right). The pan position is the sideways share
// of the offset, dx / max(distance, near), so sources close by drift to the middle instead of jumping from
// ear to ear; it is held within +-kMaxPan so that a source at the side still reaches the far ear a little.
// The law keeps a centred sound at unity in both channels and turns the far ear down (equal power, capped at
// 1).
#include "platform/core/Math.h"

namespace eng {

struct SpatialGains {
    float left = 1, right = 1;
    bool Silent() const { return left <= 0 && right <= 0; }
};

namespace spatial {

inline constexpr float kMaxPan = 0.8f;
// The fade to silence covers this share of [near, far], at its far end.
inline constexpr float kFadeShare = 0.25f;

// Distance attenuation in 0..1. `farDistance` at or below `nearDistance` leaves only the inverse law's cut at
// far.
float Attenuation(float distance, float nearDistance, float farDistance);
// -1 (left) .. +1 (right), already held within kMaxPan.
float Pan(Vec2 offset, float nearDistance);
// Channel gains of a pan position, unity in the middle.
SpatialGains PanGains(float pan);
// Both together for a source at `source` heard from `listener`.
SpatialGains Gains(Vec2 listener, Vec2 source, float nearDistance, float farDistance);

}  // namespace spatial
}  // namespace eng
