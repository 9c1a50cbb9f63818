#pragma once
// Where a monster stands relative to its movement's current target: close and in sight, far in sight, far
// behind walls, or none of these. Each answer costs one line cast (trigger areas never block it) and is
// computed on every read. Raises MonsterIsClose when the monster becomes close and PlayerHasEscaped when it
// stops being close (and once in its first frame that is not close).
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

namespace game {

class MonsterMovement;

class MonsterClose : public eng::Behaviour {
public:
    eng::Ref<MonsterMovement> mm;  // on the same object, found at creation
    eng::LayerMask obstacleMask;   // layers that block the line of sight (the walls)
    float closeThreshold = 8;      // strictly nearer than this can be close
    float farThreshold = 25;       // this far or farther is far
    bool hasActivatedCloseEvent = false;
    eng::Event<> MonsterIsClose;
    eng::Event<> PlayerHasEscaped;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    bool IsClose() const;
    bool IsFarUnobstructing() const;
    bool IsFarObstructing() const;

private:
    // False without a target; otherwise the planar distance and whether walls block the line.
    bool Measure(float& distance, bool& blocked) const;
};

}  // namespace game
