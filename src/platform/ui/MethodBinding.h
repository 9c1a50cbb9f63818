#pragma once
// A UI event's call bound in content: a behaviour method by name.
//   {"target": "#id", "type": "PauseMenu", "method": "Resume"}
//   {"target": "#menu", "type": "SceneSwitcherMenu", "method": "LoadScenePlusIndex", "argument": -1}
//   {"target": "#loader", "type": "SceneLoader", "method": "LoadScene", "argumentText": "Yellow Halls"}
// The method runs on the target object's behaviour of that type (registered with
// TypeRegistry::RegisterMethod). A fixed `argument` (number) or `argumentText` is passed when given;
// otherwise the event's own value is (a slider's number, an input field's text), or nothing for a click.
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace eng {

class Behaviour;

struct MethodBinding {
    Ref<SceneObject> target;
    std::string type;
    std::string method;
    float argument = std::numeric_limits<float>::quiet_NaN();  // NaN: none
    std::string argumentText;

    void Fields(FieldVisitor& v);
    bool HasFixedArgument() const { return !std::isnan(argument) || !argumentText.empty(); }
    MethodArg FixedArgument() const;

    // The behaviour and method the binding names, or an error text saying what is missing.
    struct Resolved {
        Behaviour* behaviour = nullptr;
        const Method* method = nullptr;
        std::string error;
    };
    Resolved Resolve() const;

    bool reported = false;  // its failure was logged once already
};

}  // namespace eng
