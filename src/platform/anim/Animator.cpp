/*
 * Runs a state machine whose states, transitions and parameter definitions live in the controller,
 * while the values, current state and time live here. Step does the work: it moves the time on,
 * looks for one transition that holds, then has Apply sample the state's clip onto the object.
 * Parameter setters only store values, which the next Step reads through Holds. The setters, the
 * getters, Play and Step call EnsureStarted first, because values_ must match the controller's
 * parameter list index for index.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace eng {
using K = AnimatorController::ParamKind;
using Mode = AnimatorController::Mode;

namespace {
const std::string kNoState;
const char* KindName(K k) {
    switch (k) {
        case K::Trigger:
            return "trigger";
        case K::Bool:
            return "bool";
        case K::Float:
            return "float";
        case K::Int:
            return "int";
    }
    return "?";
}
}  // namespace
void Animator::Fields(FieldVisitor& v) {
    v("controller", controller);
    v.Enum("updateMode", updateMode, {"Normal", "UnscaledTime"});
    v("speed", speed);
}

void Animator::OnEnable() {
    Restart();
}

// Rebuilds everything that depends on the controller. reported_ and checked_ are left alone, so
// warnings already given are not repeated after each enabling.
void Animator::Restart() {
    started_ = true;
    startedWith_ = controller;
    values_.clear();
    state_ = -1;
    time_ = 0;
    entered_ = true;
    if (!controller) return;
    for (auto& p : controller->parameters) {
        Value v;
        // One default fills the number slots: 2.6 gives 2.6 as a float and 3 as an integer. A
        // trigger starts unset whatever its default.
        v.f = p.defaultValue;
        v.i = int(std::lround(p.defaultValue));
        v.b = p.kind == K::Bool && p.defaultValue != 0;
        values_.push_back(v);
    }
    int d = controller->DefaultStateIndex();
    if (d < 0 && !controller->defaultState.empty())
        Report("no default state '" + controller->defaultState + "'");
    // Without a default state this stores a negative index, and Step does nothing until a state is
    // entered.
    Enter(d, 0);
}

void Animator::EnsureStarted() {
    // Before the first enabling (parameters set at creation) or after the controller was swapped in code.
    if (!started_ || startedWith_ != controller) Restart();
}

void Animator::Enter(int state, float time) {
    state_ = state;
    time_ = time;
    entered_ = true;
}

void Animator::Report(const std::string& what) {
    // The full text is the key, so the same message is logged once while another parameter or clip
    // still gets its own warning.
    if (!reported_.insert(what).second) return;
    Log::Warning("Animator '" + DebugName() + "'" +
                     (controller ? " (" + controller->path + ")" : std::string()) + ": " + what,
                 this);
}

// Turns a name into an index valid in both the controller's parameters and values_, or -1 after a
// warning, in which case setters store nothing and getters return 0 or false.
int Animator::Param(const std::string& name, K want, bool anyKind) {
    EnsureStarted();
    if (!controller) {
        Report("no controller");
        return -1;
    }
    int i = controller->ParameterIndex(name);
    if (i < 0) {
        Report("Parameter '" + name + "' does not exist.");
        return -1;
    }
    K kind = controller->parameters[size_t(i)].kind;
    if (!anyKind && kind != want) {
        Report("parameter '" + name + "' is a " + KindName(kind) + ", not a " + KindName(want));
        return -1;
    }
    return i;
}

bool Animator::HasParameter(const std::string& name) const {
    return controller && controller->ParameterIndex(name) >= 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = Param(name, K::Trigger); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, K::Trigger); i >= 0) values_[size_t(i)].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, K::Bool); i >= 0) values_[size_t(i)].b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(name, K::Float); i >= 0) values_[size_t(i)].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Param(name, K::Int); i >= 0) values_[size_t(i)].i = value;
}
float Animator::GetFloat(const std::string& name) {
    int i = Param(name, K::Float);
    return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
bool Animator::GetBool(const std::string& name) {
    // Any kind is let through here because a trigger can be read as a bool too; numbers are turned
    // away below.
    int i = Param(name, K::Bool, true);
    if (i < 0) return false;
    K kind = controller->parameters[size_t(i)].kind;
    if (kind != K::Bool && kind != K::Trigger) {
        Report("parameter '" + name + "' is a " + KindName(kind) + ", not a bool");
        return false;
    }
    return values_[size_t(i)].b;
}
int Animator::GetInteger(const std::string& name) {
    int i = Param(name, K::Int);
    return i >= 0 ? values_[size_t(i)].i : 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureStarted();
    if (!controller) return Report("no controller");
    int s = controller->StateIndex(state);
    if (s < 0) return Report("no state '" + state + "'");
    const AnimationClip* c = ClipOf(s);
    // Half of a 0.8 s clip starts at 0.4 s. The pose is written by the next Step, which does not
    // advance the time first.
    Enter(s, c ? normalizedTime * c->length : 0);
}

const std::string& Animator::CurrentStateName() {
    EnsureStarted();
    if (!controller || state_ < 0) return kNoState;
    return controller->states[size_t(state_)].name;
}

const AnimationClip* Animator::ClipOf(int s) const {
    if (!controller || s < 0 || size_t(s) >= controller->states.size()) return nullptr;
    const auto& st = controller->states[size_t(s)];
    if (!st.IsBlend()) return st.clip;
    // Nearest motion to the blend parameters; missing parameters read 0.
    auto read = [&](const std::string& n) {
        int i = controller->ParameterIndex(n);
        return i >= 0 && size_t(i) < values_.size() ? values_[size_t(i)].f : 0.0f;
    };
    Vec2 at{read(st.blend.x), read(st.blend.y)};
    const AnimationClip* best = nullptr;
    float bestD = 0;
    // Squared distance is enough to compare. From (0.9, 0.2), a motion at (1, 0) scores 0.05 and
    // one at (0, 1) scores 1.45, so the first wins; a tie keeps the earlier one.
    for (auto& m : st.blend.motions) {
        float d = (m.position - at).SqrMagnitude();
        if (!best || d < bestD) best = m.clip, bestD = d;
    }
    return best;
}

const AnimationClip* Animator::CurrentClip() {
    EnsureStarted();
    return ClipOf(state_);
}

float Animator::GetCurrentClipLength() {
    const AnimationClip* c = CurrentClip();
    return c ? c->length : 0.0f;
}

float Animator::normalizedTime() {
    const AnimationClip* c = CurrentClip();
    // With no length to divide by, the state counts as finished once any time has passed, so exit
    // times up to 1 can still be met.
    if (!c || c->length <= 0) return time_ > 0 ? 1.0f : 0.0f;
    return time_ / c->length;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // Every condition must hold, so an empty list holds at once and leaves the exit time as the
    // only test.
    for (auto& c : t.conditions) {
        int i = controller->ParameterIndex(c.parameter);
        if (i < 0) return false;
        const Value& v = values_[size_t(i)];
        K kind = controller->parameters[size_t(i)].kind;
        float num = kind == K::Int ? float(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = v.b;
                break;
            case Mode::IfNot:
                ok = !v.b;
                break;
            case Mode::Greater:
                ok = num > c.threshold;
                break;
            case Mode::Less:
                ok = num < c.threshold;
                break;
            case Mode::Equals:
                // Integers are compared as integers, with the threshold rounded: 2.6 matches 3.
                ok = kind == K::Int ? v.i == int(std::lround(c.threshold)) : num == c.threshold;
                break;
            case Mode::NotEqual:
                ok = kind == K::Int ? v.i != int(std::lround(c.threshold)) : num != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() {
    Step(updateMode == UpdateMode::UnscaledTime ? Time().unscaledDeltaTime : Time().deltaTime);
}

void Animator::Step(float dt) {
    EnsureStarted();
    if (!controller || state_ < 0) return;
    if (entered_)
        entered_ = false;
    else
        time_ += dt * speed * controller->states[size_t(state_)].speed;

    const std::string& current = controller->states[size_t(state_)].name;
    float norm = normalizedTime();
    const AnimatorController::Transition* fired = nullptr;
    for (int pass = 0; pass < 2 && !fired; ++pass)
        for (auto& t : controller->transitions) {
            bool any = t.FromAnyState();
            if (pass == 0 ? !any : (any || t.from != current)) continue;
            // Without this, a bool that stays set would send an Any State transition back into its
            // own state every frame, pinning it at time 0.
            if (any && !t.canTransitionToSelf && t.to == current) continue;
            // The small allowance lets a time that rounding left just short, such as 0.9999995,
            // meet an exit time of 1. The normalised time is not wrapped, so a looping state that
            // has passed its exit time stays past it in later rounds.
            if (t.hasExitTime && norm + 1e-6f < t.exitTime) continue;
            if (!Holds(t)) continue;
            fired = &t;
            break;
        }
    if (fired) {
        // The state being left shows where it got to (its last key, when it ran to its end), not the pose of
        // the frame before: a fade that ends a state would otherwise stay a little short of its end for good.
        Apply();
        // Only the fired transition's triggers are used up; others stay set for a later step.
        for (auto& c : fired->conditions) {
            int i = controller->ParameterIndex(c.parameter);
            if (i >= 0 && controller->parameters[size_t(i)].kind == K::Trigger) values_[size_t(i)].b = false;
        }
        Enter(controller->StateIndex(fired->to), 0);
        entered_ = false;  // this frame's pose is the new state's first
    }
    Apply();
}

void Animator::Apply() {
    const AnimationClip* c = ClipOf(state_);
    if (!c) return;
    SceneObject* root = gameObject();
    // The target check runs once per clip and only produces warnings; Sample looks the objects up
    // again each time, so a child added later is still animated.
    if (checked_.insert(c).second)
        for (auto& t : c->tracks)
            if (!c->CanApply(t, root))
                Report("clip '" + c->path + "' animates '" +
                       (t.path.empty() ? std::string("(self)") : t.path) +
                       "', which is missing or lacks the animated component");
    // time_ keeps growing across loops; ClipTime brings it into the clip.
    c->Sample(root, c->ClipTime(time_));
}

}  // namespace eng
