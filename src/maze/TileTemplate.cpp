/*
 * Exposes a catalogue entry's fields to visitors, with the weight's permitted range attached.
 */
#include "maze/TileTemplate.h"

namespace game {

void TileTemplate::Fields(eng::FieldVisitor& v) {
    v("tilePrefab", tilePrefab);
    v("spawnChance", spawnChance, eng::NonNegative(kMaxSpawnChance));
}

std::string TileTemplate::Validate() const {
    return {};
}

}  // namespace game
