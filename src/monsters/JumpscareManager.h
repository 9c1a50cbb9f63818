#pragma once
// The jumpscare overlay of a level: hides the other UI, shows the killing monster's picture (a UI image on
// the active object named after the monster), sets the overlay's trigger "Jumpscare Template" and plays the
// monster's scream, with a short hard rumble (Haptics).
#include <vector>

#include "monsters/JumpscareMonster.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace game {

class JumpscareManager : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;                            // the overlay's own, found at creation
    std::vector<eng::Ref<eng::SceneObject>> uiObjectsToDisable;  // hidden when a jumpscare starts

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;

    // Shows the jumpscare at once.
    void PlayJumpscare(const JumpscareMonster& jumpscareMonsterData);
};

}  // namespace game
