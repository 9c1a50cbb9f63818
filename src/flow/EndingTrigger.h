#pragma once
// The ending scene's trigger area: the first time the player walks in, it starts the ending animation and
// hides the in-game UI. Once per process run of the scene (cleared at its start).
//
// Content type "EndingTrigger": `endingAnimator` (Animator), `triggerName` (default "Ending Triggered"),
// `gosToDisable` (objects to deactivate, in list order). Needs a trigger collider on its object.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace eng {
class Animator;
}

namespace game {

class EndingTrigger : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> endingAnimator;
    std::string triggerName = "Ending Triggered";
    std::vector<eng::Ref<eng::SceneObject>> gosToDisable;

    // Process-wide (eng::ProcessState): the player has set the ending off since the scene started.
    struct RunValues {
        bool hasActivatedTrigger = false;
    };
    static RunValues& Run();
    static bool HasActivatedTrigger() { return Run().hasActivatedTrigger; }

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
