/*
 * Measures distance and line of sight to the movement's target, answers the three range questions
 * from that, and turns changes of IsClose into events. Without a target all three answers are
 * false, which Update treats as not close.
 */
#include "monsters/MonsterClose.h"

#include "monsters/MonsterMovement.h"
#include "platform/physics/Physics2D.h"

namespace game {

void MonsterClose::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("mm", mm);
    v("obstacleMask", obstacleMask);
    v("closeThreshold", closeThreshold, eng::NonNegative());
    v("farThreshold", farThreshold, eng::NonNegative());
    v("hasActivatedCloseEvent", hasActivatedCloseEvent);
}

void MonsterClose::Awake() {
    mm = GetComponent<MonsterMovement>();
}

bool MonsterClose::Measure(float& distance, bool& blocked) const {
    eng::SceneObject* target = mm ? mm->CurrentTarget() : nullptr;
    if (!target) return false;
    const eng::Vec2 from = gameObject()->position().xy();
    const eng::Vec2 to = target->position().xy();
    const bool saved = eng::Physics2D::queriesHitTriggers;
    // A shared setting, changed for this one cast and put back so that other queries keep theirs.
    eng::Physics2D::queriesHitTriggers = false;
    blocked = bool(eng::Physics2D::Linecast(from, to, obstacleMask));
    eng::Physics2D::queriesHitTriggers = saved;
    distance = eng::Vec2::Distance(from, to);
    return true;
}

bool MonsterClose::IsClose() const {
    float d;
    bool blocked;
    // With the defaults of 8 and 25, a distance of 8 or 24 in clear sight is neither close nor
    // far.
    return Measure(d, blocked) && d < closeThreshold && !blocked;
}

bool MonsterClose::IsFarUnobstructing() const {
    float d;
    bool blocked;
    return Measure(d, blocked) && d >= farThreshold && !blocked;
}

bool MonsterClose::IsFarObstructing() const {
    float d;
    bool blocked;
    return Measure(d, blocked) && d >= farThreshold && blocked;
}

void MonsterClose::Update() {
    if (!IsClose()) {
        // The flag is true while the monster is not close, so staying on one side raises no
        // further events.
        if (hasActivatedCloseEvent) return;
        PlayerHasEscaped.Invoke();
        hasActivatedCloseEvent = true;
    } else if (hasActivatedCloseEvent) {
        MonsterIsClose.Invoke();
        hasActivatedCloseEvent = false;
    }
}

}  // namespace game
