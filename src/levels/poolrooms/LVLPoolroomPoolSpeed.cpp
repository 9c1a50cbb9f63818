/*
 * Turns trigger contacts into water signals: entering raises SlowDown, leaving raises SpeedUp.
 */
#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"

#include "platform/physics/Collider2D.h"
#include "signals/WaterSignals.h"

namespace game {

// Nothing is filtered by tag or type here, so listeners must pick out the objects that concern
// them.
void LVLPoolroomPoolSpeed::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other && WaterSignals::SlowDown().ListenerCount() > 0)
        WaterSignals::SlowDown().Invoke(other->gameObject());
}

void LVLPoolroomPoolSpeed::OnTriggerExit2D(eng::Collider2D* other) {
    if (other && WaterSignals::SpeedUp().ListenerCount() > 0)
        WaterSignals::SpeedUp().Invoke(other->gameObject());
}

}  // namespace game
