#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"

#include "platform/physics/Collider2D.h"

namespace game {

void LVLPoolroomPoolSpeed::OnTriggerEnter2D(eng::Collider2D* other) {
    if (other && SlowDown.ListenerCount() > 0) SlowDown.Invoke(other->gameObject());
}

void LVLPoolroomPoolSpeed::OnTriggerExit2D(eng::Collider2D* other) {
    if (other && SpeedUp.ListenerCount() > 0) SpeedUp.Invoke(other->gameObject());
}

}  // namespace game
