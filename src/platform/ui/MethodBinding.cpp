/*
 * Turns the names stored in a binding into a behaviour and method pointer, and its fixed argument
 * into a MethodArg. Resolve searches the target's components afresh on each call and reports the
 * first thing missing as text.
 */
#include "platform/ui/MethodBinding.h"

#include <algorithm>
#include <vector>

#include "platform/core/Behaviour.h"

namespace eng {

void MethodBinding::Fields(FieldVisitor& v) {
    v("target", target);
    v("type", type);
    v("method", method);
    v("argument", argument);
    v("argumentText", argumentText);
}

// A set number wins and carries the text along. Text alone also fills the number when all of it
// parses: "3" gives 3, while "3x" leaves the number at its default.
MethodArg MethodBinding::FixedArgument() const {
    MethodArg a;
    if (!std::isnan(argument)) {
        a.has = true;
        a.number = argument;
        a.text = argumentText;
    } else if (!argumentText.empty()) {
        a.has = true;
        a.text = argumentText;
        char* end = nullptr;
        float f = std::strtof(argumentText.c_str(), &end);
        if (end && *end == 0) a.number = f;
    }
    return a;
}

MethodBinding::Resolved MethodBinding::Resolve() const {
    Resolved r;
    SceneObject* o = target.Get();
    if (!o) {
        r.error = "the target object is missing";
        return r;
    }
    if (method.empty()) {
        r.error = "no method named";
        return r;
    }
    // The first component whose own type name matches is taken; a base type's name does not match.
    for (auto& c : o->Components())
        if (c->Type() && c->Type()->name == type) {
            r.behaviour = c.get();
            break;
        }
    if (!r.behaviour) {
        r.error = "object '" + o->name + "' has no behaviour '" + type + "'";
        return r;
    }
    r.method = TypeRegistry::FindMethod(*r.behaviour, method);
    // The behaviour stays set in this case, so callers must check the method or the error, not the
    // behaviour alone.
    if (!r.method) {
        std::vector<std::string> known;
        for (auto& [name, fn] : r.behaviour->Type()->methods) known.push_back(name);
        std::sort(known.begin(), known.end());
        std::string list;
        for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
        r.error = type + " on '" + o->name + "' has no method '" + method + "'" +
                  (list.empty() ? " (it has no methods for UI events)" : " (it has: " + list + ")");
    }
    return r;
}

}  // namespace eng
