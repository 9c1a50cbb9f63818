/*
 * Fades a level in and out through animator triggers and ends a won level by asking for the scene
 * that follows it. The coroutine looks up the active scene and the loader after its wait, so it
 * works with those present by then. Without an animator the load still takes place.
 */
#include "flow/LevelTransition.h"

#include "flow/SceneLoader.h"
#include "platform/anim/Animator.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

void LevelTransition::Fields(FieldVisitor& v) {
    v("animator", animator);
    v("startingFade", startingFade);
    v("transitionDelay", transitionDelay);
}

std::string LevelTransition::Validate() const {
    return transitionDelay < 0 ? "transitionDelay: must not be negative" : "";
}

void LevelTransition::Start() {
    if (startingFade && animator) animator->SetTrigger("Starting Fade");
}

void LevelTransition::CancelTransition() {
    if (!animator) return;
    // Clears a fade-out request still pending, so that it cannot follow the fade-in.
    animator->ResetTrigger("Level Transition");
    animator->SetTrigger("Starting Fade");
}

Task LevelTransition::PlayTransitionCoroutine() {
    if (animator) animator->SetTrigger("Level Transition");
    const float delay = transitionDelay;
    co_await WaitForSeconds(delay);
    Scene* active = Scenes().GetActiveScene();
    if (!active) co_return;
    // With build index 2 active, this asks for scene 3.
    const int next = active->buildIndex + 1;
    RunReport::Get().SetEndedBy("exitDoor");
    if (auto* sl = FindObjectOfType<SceneLoader>())
        sl->LoadScene(next);
    else
        Scenes().LoadScene(next, LoadSceneMode::Single);
}

}  // namespace game
