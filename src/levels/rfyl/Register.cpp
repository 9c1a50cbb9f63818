/*
 * Enters the obstacle, its spawner and the template catalogue in the type registry.
 */
#include "levels/rfyl/Register.h"

#include "levels/rfyl/LVLRFYLObstacle.h"
#include "levels/rfyl/LVLRFYLObstacleSpawner.h"
#include "levels/rfyl/LVLRFYLObstacleSpawnerManager.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterRfylTypes() {
    // Each string is the type name that content refers to and must stay stable when a class is
    // renamed.
    auto& r = eng::TypeRegistry::Get();
    r.Register<LVLRFYLObstacleSpawnerManager>("LVLRFYLObstacleSpawnerManager");
    r.Register<LVLRFYLObstacleSpawner>("LVLRFYLObstacleSpawner");
    r.Register<LVLRFYLObstacle>("LVLRFYLObstacle");
}
}  // namespace game
