/*
 * Gives real time either as the simulated unscaledTime or from the steady clock, which changes of
 * the system's date do not move.
 */
#include "platform/core/Time.h"

#include <chrono>

#include "platform/core/ProcessState.h"

namespace eng {

double Clock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Clock::RealtimeSinceStartup() const {
    if (!wallClock_) return unscaledTime;
    return SteadySeconds() - wallStart_;
}

Clock& Time() {
    return ProcessState::Part<Clock>();
}

}  // namespace eng
