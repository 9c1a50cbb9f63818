/*
 * Replays a script of clicks and joystick spans against one clock of unscaled frame times. Each
 * Update first fires the clicks that are due, then applies at most one steering span.
 */
#include "flow/DemoInput.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"

namespace game {
using namespace eng;

void DemoInput::Click::Fields(FieldVisitor& v) {
    v("at", at);
    v("button", button);
}

void DemoInput::Steer::Fields(FieldVisitor& v) {
    v("from", from);
    v("to", to);
    v("direction", direction);
}

void DemoInput::Fields(FieldVisitor& v) {
    v("clicks", clicks);
    v("steering", steering);
    v("joystick", joystick);
}

void DemoInput::Update() {
    elapsed_ += Time().unscaledDeltaTime;
    // The small margin absorbs rounding in the summed frame times: a total of 0.9999995 still
    // fires a click set for 1.
    const double now = elapsed_ + 1e-6;
    // next_ only moves forward, so clicks must be listed by ascending time; an early one listed
    // after a late one waits for it.
    while (next_ < clicks.size() && clicks[next_].at <= now) {
        Click& c = clicks[next_++];
        if (c.button)
            c.button->Click();
        else
            Log::Warning("DemoInput: click " + std::to_string(next_ - 1) + " has no button", gameObject());
    }
    OnScreenJoystick* stick = joystick ? joystick.Get() : FindObjectOfType<OnScreenJoystick>(true);
    if (!stick) return;
    for (const Steer& s : steering)
        if (s.from <= now && now < s.to) {
            stick->SetBotInput(s.direction);
            steered_ = true;
            return;
        }
    // Releases the stick once after a span, leaving it alone afterwards.
    if (steered_) stick->ClearBotInput();
    steered_ = false;
}

}  // namespace game
