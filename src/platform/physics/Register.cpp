/*
 * Makes the physics behaviours known to the type registry under their content names and creates
 * the engine module that runs them.
 */
#include "platform/physics/Register.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<Rigidbody2D>("Rigidbody2D");
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<CircleCollider2D>("CircleCollider2D");
    r.Register<PolygonCollider2D>("PolygonCollider2D");
    r.Register<EdgeCollider2D>("EdgeCollider2D");
}

std::unique_ptr<EngineModule> CreatePhysicsModule(const EngineConfig&) {
    // Loaded first, so the load has already returned when PhysicsModule's constructor runs.
    CollisionMatrix::LoadFromContent();
    return std::make_unique<PhysicsModule>();
}

}  // namespace eng
