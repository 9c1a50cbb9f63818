/*
 * Holds one process-wide set of comfort options and clamps its free-form scales when they are
 * read, leaving the stored values untouched.
 */
#include "platform/app/Comfort.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ProcessState.h"

namespace eng {

float ComfortOptions::ShakeScale() const {
    // std::clamp would pass NaN through, so non-finite values become 1.
    return std::isfinite(shakeStrength) ? std::clamp(shakeStrength, 0.0f, 1.0f) : 1.0f;
}

float ComfortOptions::JoystickScale() const {
    return std::isfinite(joystickScale) ? std::clamp(joystickScale, kMinJoystickScale, kMaxJoystickScale)
                                        : 1.0f;
}

ComfortOptions& Comfort() {
    return ProcessState::Part<ComfortOptions>();
}
void ResetComfort() {
    Comfort() = ComfortOptions{};
}

}  // namespace eng
