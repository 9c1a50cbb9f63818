/*
 * Runs and checks the method bindings of UI events: Call resolves one binding and invokes it with
 * its fixed argument or else the event's value, while Check resolves a whole list and joins the
 * failures into one string without logging.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

namespace eng::ui_detail {

void Call(MethodBinding& b, const MethodArg& eventValue, const Object* owner, const char* eventName,
          size_t index) {
    MethodBinding::Resolved r = b.Resolve();
    if (!r.method) {
        // The flag silences repeats only; each call resolves again, so a binding that resolves
        // later still runs.
        if (!b.reported) {
            b.reported = true;
            Log::Error("UI '" + (owner ? owner->DebugName() : std::string("?")) + "': " + eventName + "[" +
                           std::to_string(index) + "]: " + r.error,
                       owner);
        }
        return;
    }
    (*r.method)(*r.behaviour, b.HasFixedArgument() ? b.FixedArgument() : eventValue);
}

std::string Check(const std::vector<MethodBinding>& bindings, const char* eventName) {
    std::string all;
    for (size_t i = 0; i < bindings.size(); ++i) {
        MethodBinding::Resolved r = bindings[i].Resolve();
        if (r.method) continue;
        all += (all.empty() ? "" : "; ") + std::string(eventName) + "[" + std::to_string(i) + "]: " + r.error;
    }
    return all;
}

}  // namespace eng::ui_detail
