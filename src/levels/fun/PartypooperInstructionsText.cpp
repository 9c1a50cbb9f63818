/*
 * Shows a hint once, at the first monster of the chosen name that is well inside the camera view
 * and in clear sight of the player. Update tests the monsters each frame until
 * DisplayInstructionsText sets the shared flag; that task attaches this object to the monster,
 * waits out the clip and destroys the object.
 */
#include "levels/fun/PartypooperInstructionsText.h"

#include "audio/AudioManager.h"
#include "monsters/MonsterInfo.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerMovement.h"

namespace game {

void PartypooperInstructionsText::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("player", player);
    v("partypooperName", partypooperName);
    v("wallMask", wallMask);
    v("indentValue", indentValue);
    v("positionOffsetValue", positionOffsetValue);
    v("instructionsTextAnimator", instructionsTextAnimator);
    v("displayTextAnimationClip", displayTextAnimationClip);
    v("displayingInstructionsText", displayingInstructionsText);
}

void PartypooperInstructionsText::Start() {
    if (auto* pm = eng::FindObjectOfType<PlayerMovement>()) player = pm->gameObject();
}

bool PartypooperInstructionsText::MonsterInCameraViewport(eng::Vec2 v, float indent) {
    // An indent of 0.2 accepts 0.2 to 0.8, so the point (0.5, 0.85) fails. Above 0.5 no point can
    // pass.
    return v.x >= indent && v.x <= 1 - indent && v.y >= indent && v.y <= 1 - indent;
}

void PartypooperInstructionsText::Update() {
    // Once started the text never shows again, so the remaining frames need no line casts.
    if (displayingInstructionsText || !player) return;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    for (MonsterInfo* info : eng::FindObjectsOfType<MonsterInfo>()) {
        if (info->monsterName != partypooperName) continue;
        eng::SceneObject* monster = info->gameObject();
        const eng::Vec3 v = cam->WorldToViewportPoint(monster->position());
        // The setting is shared by all physics queries, so it is put back right after the cast.
        // Turning it off keeps trigger colliders from counting as walls.
        const bool saved = eng::Physics2D::queriesHitTriggers;
        eng::Physics2D::queriesHitTriggers = false;
        const bool blocked =
            bool(eng::Physics2D::Linecast(monster->position().xy(), player->position().xy(), wallMask));
        eng::Physics2D::queriesHitTriggers = saved;
        // The flag is read again because it can change during this loop, when an earlier monster
        // has started the text.
        if (MonsterInCameraViewport(v.xy(), indentValue) && !blocked && !displayingInstructionsText)
            StartCoroutine(DisplayInstructionsText(monster));
    }
}

eng::Task PartypooperInstructionsText::DisplayInstructionsText(eng::SceneObject* monster) {
    eng::SceneObject* self = gameObject();
    // Read before the reparenting, which may change the local position, and then reused as the
    // depth relative to the monster.
    const float depth = self->localPosition().z;
    self->SetParent(monster, true);
    self->SetLocalPosition({positionOffsetValue.x, positionOffsetValue.y, depth});
    displayingInstructionsText = true;
    if (instructionsTextAnimator) instructionsTextAnimator->SetTrigger("Display Text");
    if (auto* am = eng::FindObjectOfType<AudioManager>()) am->Play("Monster_Partypooper_InstructionText");
    // Without a clip the wait is zero seconds, and the text is removed almost at once.
    co_await eng::WaitForSeconds(displayTextAnimationClip ? displayTextAnimationClip->length : 0.0f);
    eng::Destroy(self);
}

}  // namespace game
