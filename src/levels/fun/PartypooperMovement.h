#pragma once
// The partypooper does not rush its target: while it sees it (no wall of wallMask on the line between them)
// it steers to the point radiusAroundPlayer away from the target on its own side, and it follows the path
// only when walls stand between. When a party-goer passes the chase-effects test near the player, the
// partypooper makes that party-goer its target for good and heads straight for it along the path
// (partygoerDetected).
//
// Content type "PartypooperMovement" with the fields of MonsterMovement plus `radiusAroundPlayer`,
// `wallMask`, `partygoerPrefab` (the party-goer template; only its MonsterInfo name is read) and
// `partygoerDetected`.
#include "monsters/MonsterMovement.h"
#include "platform/core/Event.h"

namespace game {

class MonsterChaseGFX;

class PartypooperMovement : public MonsterMovement {
public:
    float radiusAroundPlayer = 0;
    eng::LayerMask wallMask;
    eng::Ref<MonsterChaseGFX> mcgfx;  // found by type at creation
    eng::Ref<eng::SceneObject> partygoerPrefab;
    bool partygoerDetected = false;  // never cleared

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    eng::Vec2 TargetPoint() override;

    // The MonsterIsClose listener: a party-goer becomes the target; any other monster is ignored.
    void AttackPartygoer(eng::SceneObject* partygoer);

private:
    eng::Event<eng::SceneObject*>::Id subscription_{};
    eng::Ref<MonsterChaseGFX> subscribedTo_;
};

}  // namespace game
