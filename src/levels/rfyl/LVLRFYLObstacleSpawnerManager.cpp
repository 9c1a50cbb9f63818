/*
 * Holds the template list that the obstacle spawners draw from.
 */
#include "levels/rfyl/LVLRFYLObstacleSpawnerManager.h"

namespace game {

void LVLRFYLObstacleSpawnerManager::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("obstacles", obstacles);
}

std::string LVLRFYLObstacleSpawnerManager::Validate() const {
    // Only the list's length is checked; empty references in it are skipped later by SpawnObject.
    if (obstacles.empty()) return "obstacles: needs at least one template (two, so that no template repeats)";
    return {};
}

}  // namespace game
