#include "platform/app/Comfort.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
ComfortOptions gComfort;
}  // namespace

float ComfortOptions::ShakeScale() const { return std::isfinite(shakeStrength) ? std::clamp(shakeStrength, 0.0f, 1.0f) : 1.0f; }

float ComfortOptions::JoystickScale() const {
    return std::isfinite(joystickScale) ? std::clamp(joystickScale, kMinJoystickScale, kMaxJoystickScale) : 1.0f;
}

ComfortOptions& Comfort() { return gComfort; }
void ResetComfort() { gComfort = ComfortOptions{}; }

}  // namespace eng
