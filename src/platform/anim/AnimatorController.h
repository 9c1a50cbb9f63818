#pragma once
// A state machine of animation states, driven by named parameters.
//
// Content: {"type": "AnimatorController",
//   "parameters": [{"name": "Speed", "kind": "float", "default": 0}, {"name": "StartFlash", "kind":
//   "trigger"}], "states": [{"name": "Hidden", "clip": "anim/arrow/hidden"},
//              {"name": "Walk", "speed": 1, "blend": {"x": "Horizontal_Moving", "y": "Vertical_Moving",
//                 "motions": [{"position": [0, -1], "clip": "anim/player/walk_down"}, ...]}}],
//   "transitions": [{"from": "Any State", "to": "Flash", "conditions": [{"parameter": "StartFlash"}]},
//                   {"from": "Flash", "to": "Hidden", "hasExitTime": true, "exitTime": 1},
//                   {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "greater",
//                                                                  "threshold": 0.01}]}],
//   "defaultState": "Hidden"}
//
// Parameter kinds: "trigger", "bool", "float", "int"; "default" is a number (bools: 0 or 1).
// Condition modes: "if" (trigger set, bool true; the default), "ifNot" (bool false), "greater", "less"
// (float, int), "equals", "notEqual" (int). A state plays a clip, or a 2D blend that picks, each frame, the
// motion whose position lies nearest to (x, y) of its two float parameters (ties: the first listed) and keeps
// the state's time when the pick changes. A state with neither is empty (length 0).
// Transitions: "from" a state name or "Any State" (also "Any"); all conditions must hold, and with
// `hasExitTime` the state's normalised time must have reached `exitTime` too. `duration` is accepted and
// ignored: a transition is a switch. `canTransitionToSelf` (Any State transitions only, default true).
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Fields.h"

namespace eng {

class AnimationClip;

class AnimatorController : public Asset {
public:
    enum class ParamKind { Trigger, Bool, Float, Int };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParamKind kind = ParamKind::Float;
        float defaultValue = 0;
        void Fields(FieldVisitor& v);
    };
    struct Motion {
        Vec2 position;
        AnimationClip* clip = nullptr;
        void Fields(FieldVisitor& v);
    };
    struct Blend {
        std::string x, y;
        std::vector<Motion> motions;
        void Fields(FieldVisitor& v);
    };
    struct State {
        std::string name;
        AnimationClip* clip = nullptr;
        float speed = 1;
        Blend blend;
        bool IsBlend() const { return !blend.motions.empty(); }
        void Fields(FieldVisitor& v);
    };
    struct Condition {
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
        void Fields(FieldVisitor& v);
    };
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        bool canTransitionToSelf = true;
        bool FromAnyState() const { return from == "Any State" || from == "Any"; }
        void Fields(FieldVisitor& v);
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;  // empty: the first state

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;

    int StateIndex(const std::string& name) const;
    int ParameterIndex(const std::string& name) const;
    int DefaultStateIndex() const;
};

}  // namespace eng
