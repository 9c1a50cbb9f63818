#pragma once
// A water area: announces every collider's object that enters or leaves it. The events are shared by every
// water area of the run; listeners react to their own object only.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace game {

class LVLPoolroomPoolSpeed : public eng::Behaviour {
public:
    static inline eng::Event<eng::SceneObject*> SlowDown;
    static inline eng::Event<eng::SceneObject*> SpeedUp;

    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
