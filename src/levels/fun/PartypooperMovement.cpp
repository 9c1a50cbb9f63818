/*
 * Steers a monster that holds its distance from the target until a party-goer is reported. Awake
 * finds mcgfx, OnEnable subscribes to its MonsterIsClose event, and the handler AttackPartygoer
 * changes the target and sets partygoerDetected. TargetPoint reads that flag and from then on
 * leaves the steering to the base class.
 */
#include "levels/fun/PartypooperMovement.h"

#include "monsters/MonsterChaseGFX.h"
#include "monsters/MonsterInfo.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"

namespace game {

void PartypooperMovement::Fields(eng::FieldVisitor& v) {
    MonsterMovement::Fields(v);
    v("radiusAroundPlayer", radiusAroundPlayer);
    v("wallMask", wallMask);
    v("mcgfx", mcgfx);
    v("partygoerPrefab", partygoerPrefab);
    v("partygoerDetected", partygoerDetected);
}

void PartypooperMovement::Awake() {
    MonsterMovement::Awake();
    mcgfx = eng::FindObjectOfType<MonsterChaseGFX>();
}

void PartypooperMovement::OnEnable() {
    if (!mcgfx) return;
    subscribedTo_ = mcgfx;
    subscription_ =
        mcgfx->MonsterIsClose.Subscribe([this](eng::SceneObject* m) { AttackPartygoer(m); }, this);
}

void PartypooperMovement::OnDisable() {
    // Uses the reference saved when subscribing, not mcgfx, so reassigning that field cannot
    // strand the listener.
    if (MonsterChaseGFX* g = subscribedTo_.Get()) g->MonsterIsClose.Unsubscribe(subscription_);
    subscribedTo_ = nullptr;
}

void PartypooperMovement::AttackPartygoer(eng::SceneObject* partygoer) {
    if (!partygoer || !partygoerPrefab) return;
    const MonsterInfo* seen = partygoer->GetComponent<MonsterInfo>();
    const MonsterInfo* wanted = partygoerPrefab->GetComponent<MonsterInfo>();
    // Compared by monsterName, because a spawned party-goer is a different object from the
    // template.
    if (!seen || !wanted || seen->monsterName != wanted->monsterName) return;
    ChangeTarget(partygoer);
    partygoerDetected = true;
}

eng::Vec2 PartypooperMovement::TargetPoint() {
    eng::SceneObject* target = currentTarget.Get();
    if (partygoerDetected || !target) return MonsterMovement::TargetPoint();
    const eng::Vec3 t = target->position();
    const eng::Vec3 self = gameObject()->position();
    eng::Vec3 dir = self - t;
    dir = dir.Magnitude() > 0.00001f ? dir.Normalized() : eng::Vec3{};
    // The trigger setting is left as it is: walls are solid.
    if (eng::Physics2D::Linecast(self.xy(), t.xy(), wallMask)) return MonsterMovement::TargetPoint();
    // Target at (10, 0), self at (4, 0), radius 3: dir is (-1, 0) and the point is (7, 0). When
    // both stand on one spot dir is zero and the point is the target itself.
    return {t.x + dir.x * radiusAroundPlayer, t.y + dir.y * radiusAroundPlayer};
}

}  // namespace game
