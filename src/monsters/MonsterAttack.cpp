/*
 * Turns a collision with the player into a death sequence, run as a task on the level's manager.
 */
#include "monsters/MonsterAttack.h"

#include "monsters/DeathManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace game {

void MonsterAttack::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("jumpscareMonsterData", jumpscareMonsterData);
}

void MonsterAttack::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    DeathManager* dm = eng::FindObjectOfType<DeathManager>();
    if (!dm) {
        eng::Log::Error("MonsterAttack: no DeathManager in the loaded scenes", this);
        return;
    }
    // The task takes the jumpscare data by value, so it holds its own copy of the name and audio
    // reference.
    dm->StartCoroutine(dm->DeathSequenceCoroutine(jumpscareMonsterData));
}

}  // namespace game
