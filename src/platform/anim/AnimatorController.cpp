/*
 * Names a controller's content fields for a visitor, looks states and parameters up by name, and
 * checks the loaded data for mistakes. Transitions, conditions and blends refer to states and
 * parameters by string, while an index is a position in the vectors, so inserting or removing an
 * entry shifts the later ones. Validate uses the lookups to prove that names are unique and
 * references resolve; once it returns an empty string, DefaultStateIndex gives a valid index.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimationClip.h"

namespace eng {

void AnimatorController::Parameter::Fields(FieldVisitor& v) {
    v("name", name);
    // The strings stand in the order of ParamKind's enumerators; keep the two lists in step.
    v.Enum("kind", kind, {"trigger", "bool", "float", "int"});
    v("default", defaultValue);
}
void AnimatorController::Motion::Fields(FieldVisitor& v) {
    v("position", position);
    v("clip", clip);
}
void AnimatorController::Blend::Fields(FieldVisitor& v) {
    v("x", x);
    v("y", y);
    v("motions", motions);
}
void AnimatorController::State::Fields(FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
    v("blend", blend);
}
void AnimatorController::Condition::Fields(FieldVisitor& v) {
    v("parameter", parameter);
    v.Enum("mode", mode, {"if", "ifNot", "greater", "less", "equals", "notEqual"});
    v("threshold", threshold);
}
void AnimatorController::Transition::Fields(FieldVisitor& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorController::Fields(FieldVisitor& v) {
    v("parameters", parameters);
    v("states", states);
    v("transitions", transitions);
    v("defaultState", defaultState);
}

// Exact, case-sensitive linear search. The lowest index wins among equal names, which Validate
// relies on to spot duplicates; -1 means no match.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}
int AnimatorController::ParameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}
int AnimatorController::DefaultStateIndex() const {
    // An unset name means the first state. A name that matches nothing gives -1 and does not fall
    // back to state 0.
    if (defaultState.empty()) return states.empty() ? -1 : 0;
    return StateIndex(defaultState);
}

// Stops at the first problem and returns its path and cause. Parameters and states are checked
// before transitions, whose checks need both lists to hold unique, non-empty names.
std::string AnimatorController::Validate() const {
    using K = ParamKind;
    for (size_t i = 0; i < parameters.size(); ++i) {
        std::string at = "parameters[" + std::to_string(i) + "]";
        if (parameters[i].name.empty()) return at + ".name: a parameter needs a name";
        // With "Speed" at 0 and 2, the lookup for entry 2 returns 0, so the later copy is the one
        // reported.
        if (ParameterIndex(parameters[i].name) != int(i))
            return at + ".name: '" + parameters[i].name + "' is declared twice";
    }
    if (states.empty()) return "states: a controller needs at least one state";
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        std::string at = "states[" + std::to_string(i) + "]";
        if (s.name.empty()) return at + ".name: a state needs a name";
        if (StateIndex(s.name) != int(i)) return at + ".name: '" + s.name + "' is declared twice";
        // IsBlend looks at the motions alone: a blend with x and y but no motions passes as an
        // ordinary or empty state.
        if (s.clip && s.IsBlend()) return at + ": a state has a clip or a blend, not both";
        if (s.IsBlend()) {
            for (const std::string* p : {&s.blend.x, &s.blend.y}) {
                // An empty x or y fails here too, since no parameter that got past the first loop
                // has an empty name.
                int k = ParameterIndex(*p);
                if (k < 0 || parameters[size_t(k)].kind != K::Float)
                    return at + ".blend: '" + *p + "' is not a float parameter";
            }
            for (size_t m = 0; m < s.blend.motions.size(); ++m)
                if (!s.blend.motions[m].clip)
                    return at + ".blend.motions[" + std::to_string(m) + "].clip: a motion needs a clip";
        }
    }
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
        return "defaultState: no state '" + defaultState + "'";
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        std::string at = "transitions[" + std::to_string(i) + "]";
        if (!t.FromAnyState() && StateIndex(t.from) < 0) return at + ".from: no state '" + t.from + "'";
        if (StateIndex(t.to) < 0) return at + ".to: no state '" + t.to + "'";
        // With neither, nothing would hold the transition back and it could fire at once.
        if (t.conditions.empty() && !t.hasExitTime)
            return at + ": a transition needs conditions or an exit time";
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            const Condition& cd = t.conditions[c];
            std::string cat = at + ".conditions[" + std::to_string(c) + "]";
            int k = ParameterIndex(cd.parameter);
            if (k < 0) return cat + ".parameter: no parameter '" + cd.parameter + "'";
            K kind = parameters[size_t(k)].kind;
            // Int takes the last branch: the four comparing modes. A Float condition left at the
            // default Mode::If is rejected, so it must name "greater" or "less".
            bool ok = kind == K::Trigger ? cd.mode == Mode::If
                      : kind == K::Bool  ? cd.mode == Mode::If || cd.mode == Mode::IfNot
                      : kind == K::Float ? cd.mode == Mode::Greater || cd.mode == Mode::Less
                                         : cd.mode != Mode::If && cd.mode != Mode::IfNot;
            if (!ok) return cat + ".mode: this mode does not fit the parameter's kind";
        }
    }
    return {};
}

}  // namespace eng
