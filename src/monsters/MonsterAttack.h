#pragma once
// Kills by touch: a solid contact with the object tagged "Player" starts the death sequence. The sequence
// runs on the level's DeathManager, so it reaches the reload even if this monster is destroyed meanwhile.
#include "monsters/JumpscareMonster.h"
#include "platform/core/Behaviour.h"

namespace game {

class MonsterAttack : public eng::Behaviour {
public:
    JumpscareMonster jumpscareMonsterData;

    void Fields(eng::FieldVisitor& v) override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
