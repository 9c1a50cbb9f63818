#pragma once
// A water area: announces every collider's object that enters or leaves it. The events are shared by every
// water area of the run; listeners react to their own object only, and count with WaterContacts: an object is
// in water while it is inside at least one area, so crossing between two touching pools keeps it slowed.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace game {

// How many water areas a listener's object is in, each of its colliders in each area counted once.
struct WaterContacts {
    int count = 0;
    // The object has just come into water (from none).
    bool Enter() { return ++count == 1; }
    // The object has just left the last area. An exit that no entry was counted for is ignored.
    bool Leave() { return count > 0 && --count == 0; }
    bool InWater() const { return count > 0; }
};

class LVLPoolroomPoolSpeed : public eng::Behaviour {
public:
    static inline eng::Event<eng::SceneObject*> SlowDown;
    static inline eng::Event<eng::SceneObject*> SpeedUp;

    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
