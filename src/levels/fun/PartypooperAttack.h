#pragma once
// On the partypooper, next to a trigger collider: a party-goer (a MonsterInfo named partygoerName) entering
// the trigger is killed with the attack sound, a burst of deathParticles and a camera shake, and the object
// that carries this behaviour (the partypooper) goes with it.
//
// Content type "PartypooperAttack": `partygoerName`, `deathParticles` (template), `screenShakeIntensity`
// (2.5), `screenShakeTime` (0.75 s).
#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class PartypooperAttack : public eng::Behaviour {
public:
    std::string partygoerName;
    eng::Ref<eng::SceneObject> deathParticles;
    float screenShakeIntensity = 2.5f;
    float screenShakeTime = 0.75f;

    void Fields(eng::FieldVisitor& v) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void AttackPartygoer(eng::SceneObject* partygoerToAttack);
};

}  // namespace game
