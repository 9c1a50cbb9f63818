#pragma once
// The transition overlay of a level: fades the level in at start ("Starting Fade") and, when the level is
// won, fades out ("Level Transition") and loads the next scene of the build list.
//
// The exit door runs the fade-out as a task of its own:
//   if (auto* t = eng::FindObjectOfType<LevelTransition>())
//   door->StartCoroutine(t->PlayTransitionCoroutine());
//
// Content type "LevelTransition": `animator` (the overlay's Animator with the triggers "Starting Fade" and
// "Level Transition"), `startingFade` (default true), `transitionDelay` (seconds, default 5).
#include "platform/core/Behaviour.h"

namespace eng {
class Animator;
}

namespace game {

class LevelTransition : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;
    bool startingFade = true;
    float transitionDelay = 5;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;

    // Sets "Level Transition", waits `transitionDelay` seconds of scaled time (a pause holds it), then loads
    // the active scene's build index + 1 through the SceneLoader found by type. Safe to outlive this
    // behaviour: it reads nothing of it after the wait.
    eng::Task PlayTransitionCoroutine();
    // The load the transition asked for was refused: fades the level back in.
    void CancelTransition();
};

}  // namespace game
