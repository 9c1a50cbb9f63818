#pragma once
// A UI control's event: the calls bound in content (`bindings`, a list field) and listeners added in code
// (`Subscribe`). Invoking runs the bindings in list order, then the listeners. A binding that cannot be
// resolved logs an error naming the control, the event and the binding, once, and is skipped.
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/MethodBinding.h"

namespace eng {

namespace ui_detail {
// Runs one binding; `eventName` and the owner name the binding in an error.
void Call(MethodBinding& b, const MethodArg& eventValue, const Object* owner, const char* eventName,
          size_t index);
// The error of every binding that does not resolve, as "name[i]: ...", or empty.
std::string Check(const std::vector<MethodBinding>& bindings, const char* eventName);
inline MethodArg ToArg() {
    return {};
}
inline MethodArg ToArg(float v) {
    std::ostringstream s;
    s << v;
    return {true, v, s.str()};
}
inline MethodArg ToArg(const std::string& v) {
    MethodArg a{true, 0, v};
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    if (!v.empty() && end && *end == 0) a.number = f;
    return a;
}
}  // namespace ui_detail

template <class... Args>
class UiEvent {
public:
    std::vector<MethodBinding> bindings;

    typename Event<Args...>::Id Subscribe(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        return listeners_.Subscribe(std::move(fn), owner);
    }
    void Unsubscribe(typename Event<Args...>::Id id) { listeners_.Unsubscribe(id); }
    // Removes the listeners added in code; content bindings stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.ListenerCount(); }

    void Invoke(const Object* owner, const char* eventName, Args... args) {
        MethodArg value = ui_detail::ToArg(args...);
        for (size_t i = 0; i < bindings.size(); ++i) ui_detail::Call(bindings[i], value, owner, eventName, i);
        listeners_.Invoke(args...);
    }

private:
    Event<Args...> listeners_;
};

}  // namespace eng
