/*
 * Turns a wished vibration into whole milliseconds, counts it, then passes it to the current
 * world's input module and, on the web, to the browser.
 */
#include "platform/input/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Comfort.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::Haptics {

namespace {
int gRequests = 0;
constexpr float kMaxSeconds = 2;
}  // namespace

void Rumble(float strength, float seconds) {
    if (!Comfort().haptics) return;
    // Written as negated tests so that NaN is turned away along with zero and negative values.
    if (!(strength > 0) || !(seconds > 0)) return;
    strength = std::min(strength, 1.0f);
    // 0.25 seconds give 250 ms; 3 seconds are cut to 2000.
    const int ms = int(std::lround(std::min(seconds, kMaxSeconds) * 1000.0f));
    ++gRequests;
    World* w = World::Current();
    if (InputModule* input = w ? w->GetModule<InputModule>() : nullptr) input->Rumble(strength, ms);
#ifdef __EMSCRIPTEN__
    // The block is JavaScript, which clang-format would break.
    // clang-format off
    EM_ASM({
        if (typeof navigator !== "undefined" && navigator.vibrate) navigator.vibrate($0);
    }, ms);
    // clang-format on
#endif
}

int RequestCount() {
    return gRequests;
}

}  // namespace eng::Haptics
