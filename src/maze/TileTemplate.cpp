#include "maze/TileTemplate.h"

namespace game {

void TileTemplate::Fields(eng::FieldVisitor& v) {
    v("tilePrefab", tilePrefab);
    v("spawnChance", spawnChance);
}

std::string TileTemplate::Validate() const {
    if (spawnChance < 0) return "spawnChance: must not be negative";
    return {};
}

}  // namespace game
