#pragma once
// Pool water as every agent hears it: the water areas (levels/poolrooms) raise these for each collider's
// object that enters or leaves one; the player's and the monsters' graphics listen and react to their own
// object only. The events are shared by every water area of the run. A listener counts with WaterContacts:
// an object is in water while it is inside at least one area, so crossing between two touching pools keeps
// it slowed.
#include "platform/core/Event.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

// Process-wide (eng::ProcessState): a fresh process starts with no listeners.
struct WaterSignals {
    static eng::Event<eng::SceneObject*>& SlowDown();  // an object came into a water area
    static eng::Event<eng::SceneObject*>& SpeedUp();   // an object left a water area
};

// How many water areas a listener's object is in, each of its colliders in each area counted once.
struct WaterContacts {
    int count = 0;
    // The object has just come into water (from none).
    bool Enter() { return ++count == 1; }
    // The object has just left the last area. An exit that no entry was counted for is ignored.
    bool Leave() { return count > 0 && --count == 0; }
    bool InWater() const { return count > 0; }
};

}  // namespace game
