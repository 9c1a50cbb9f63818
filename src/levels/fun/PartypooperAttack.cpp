/*
 * Destroys a monster of the chosen name that enters the trigger, and the attacker along with it.
 * The trigger callback filters by name and hands the object to AttackPartygoer, which plays the
 * effects and then removes both.
 */
#include "levels/fun/PartypooperAttack.h"

#include "audio/AudioManager.h"
#include "monsters/MonsterInfo.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/CameraShake.h"

namespace game {

void PartypooperAttack::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("partygoerName", partygoerName);
    v("deathParticles", deathParticles);
    v("screenShakeIntensity", screenShakeIntensity);
    v("screenShakeTime", screenShakeTime);
}

void PartypooperAttack::OnTriggerEnter2D(eng::Collider2D* other) {
    eng::SceneObject* o = other ? other->gameObject() : nullptr;
    const MonsterInfo* info = o ? o->GetComponent<MonsterInfo>() : nullptr;
    // The MonsterInfo has to sit on the same object as the collider; parents are not searched.
    if (info && info->monsterName == partygoerName) AttackPartygoer(o);
}

void PartypooperAttack::AttackPartygoer(eng::SceneObject* partygoerToAttack) {
    if (!partygoerToAttack) return;
    // Sound and particles take their place from the victim, so they come before it is destroyed.
    if (auto* am = eng::FindObjectOfType<AudioManager>())
        am->Play("Monster_Partypooper_Attack", partygoerToAttack->position().xy());
    if (deathParticles) eng::Instantiate(deathParticles.Get(), partygoerToAttack->position(), {-90, 0, 0});
    if (auto* shake = eng::FindObjectOfType<CameraShake>())
        shake->ShakeCamera(screenShakeIntensity, screenShakeTime);
    eng::Destroy(partygoerToAttack);
    eng::Destroy(gameObject());
}

}  // namespace game
