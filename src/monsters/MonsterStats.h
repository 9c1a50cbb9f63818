#pragma once
// How fast and how sluggish a monster is in one situation (regular, slow, close, far in sight, far behind
// walls, in water). Shared and read-only; the movement picks one every frame. Content type "MonsterStats".
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Fields.h"

namespace game {

class MonsterStats : public eng::Asset {
public:
    // Scale of the steering force: force = direction × speed × frame time × mass. With the body's drag d the
    // monster settles near speed × fixed step (0.02 s) ÷ d units per second (500 and 3: about 3.3).
    float speed = 500;
    // Past this the settling speed (with drag 3) is above Box2D's cap of 2 units a step.
    static constexpr double kMaxSpeed = 1e5;
    float timeBeforeGenerateNextPath = 0.2f;  // seconds of scaled time between path requests, > 0
    float nextWaypointDistance = 0.25f;       // a waypoint (or the target) counts as reached this close
    float linearDrag = 3;                     // given to the body while these stats hold

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
};

}  // namespace game
