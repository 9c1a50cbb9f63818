#pragma once
// A water area: announces every collider's object that enters or leaves it, through the run's water signals
// (signals/WaterSignals.h).
#include "platform/core/Behaviour.h"

namespace game {

class LVLPoolroomPoolSpeed : public eng::Behaviour {
public:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
