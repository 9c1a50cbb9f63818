/*
 * Stages the jumpscare in one pass: other UI off, picture opaque, then animation, scream and
 * rumble. A missing picture is logged and the remaining steps still run.
 */
#include "monsters/JumpscareManager.h"

#include "monsters/FindActiveObject.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/input/Haptics.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
// A hard jolt with the scream.
constexpr float kRumbleStrength = 1.0f, kRumbleSeconds = 0.45f;
}  // namespace

void JumpscareManager::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("animator", animator);
    v("uiObjectsToDisable", uiObjectsToDisable);
}

void JumpscareManager::Awake() {
    animator = GetComponent<eng::Animator>();
}

void JumpscareManager::PlayJumpscare(const JumpscareMonster& jumpscareMonsterData) {
    for (auto& ui : uiObjectsToDisable)
        if (ui) ui->SetActive(false);

    // The lookup sees active objects only and runs after the hiding loop, so the picture must stay
    // active, hidden by its alpha alone, and must not sit under a UI object disabled above.
    eng::SceneObject* picture = FindActiveObject(jumpscareMonsterData.monsterName);
    eng::Image* image = picture ? picture->GetComponent<eng::Image>() : nullptr;
    if (image)
        image->color.a = 1;
    else
        eng::Log::Error(
            "JumpscareManager: no active UI image named '" + jumpscareMonsterData.monsterName + "'", this);

    if (animator) animator->SetTrigger("Jumpscare Template");
    if (eng::AudioSource* sfx = jumpscareMonsterData.jumpscareSFX.Get()) sfx->PlayOneShot(sfx->clip);
    eng::Haptics::Rumble(kRumbleStrength, kRumbleSeconds);
}

}  // namespace game
