#pragma once
// Plays an AnimatorController on its object: parameters, the current state and its time, and each Update the
// state's clip written onto the object and its children.
//
// Each Update: the state's time advances by the frame time (scaled, or unscaled with updateMode
// "UnscaledTime") times `speed` and the state's speed, except in the frame a state was entered; then the
// first transition that holds fires (Any State transitions first, then the current state's, each in list
// order; at most one per frame), consuming the triggers among its conditions; then the current pose is
// written. A trigger stays set until a transition uses it or ResetTrigger clears it. Enabling the animator
// (activating its object) starts over: parameters at their defaults, the default state at time 0. Unknown
// parameter or state names, and parameters of another kind, are reported once per name.
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class AnimationClip;

class Animator : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    AnimatorController* controller = nullptr;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    Animator() = default;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    float GetFloat(const std::string& name);
    bool GetBool(const std::string& name);  // triggers: whether set
    int GetInteger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Jumps to a state at once (no transition), at a normalised time.
    void Play(const std::string& state, float normalizedTime = 0);
    const std::string& CurrentStateName();
    bool IsInState(const std::string& state) { return CurrentStateName() == state; }
    // The current clip (a blend state's current pick), its length in seconds (0 without one), and the state's
    // time in clip lengths (grows past 1 as a looping clip repeats).
    const AnimationClip* CurrentClip();
    float GetCurrentClipLength();
    float normalizedTime();
    float stateTime() const { return time_; }

    // Runs one step by hand (tests; the Update does this with the frame time).
    void Step(float dt);

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void Restart();
    void EnsureStarted();
    void Enter(int state, float time);
    bool Holds(const AnimatorController::Transition& t) const;
    int Param(const std::string& name, AnimatorController::ParamKind want, bool anyKind = false);
    void Report(const std::string& what);
    const AnimationClip* ClipOf(int state) const;
    void Apply();

    std::vector<Value> values_;
    int state_ = 0;
    float time_ = 0;
    bool entered_ = false;  // the state was entered since the last step: its time does not advance yet
    bool started_ = false;
    const AnimatorController* startedWith_ = nullptr;
    std::set<std::string> reported_;
    std::set<const AnimationClip*> checked_;  // clips whose targets were looked for
};

}  // namespace eng
