/*
 * Names a catalogue's fields for a visitor and rejects an empty catalogue or one with a null
 * entry; firstTile is not checked.
 */
#include "maze/TileCollection.h"

namespace game {

void TileCollection::Fields(eng::FieldVisitor& v) {
    v("tiles", tiles);
    v("firstTile", firstTile);
}

std::string TileCollection::Validate() const {
    if (tiles.empty()) return "tiles: a catalogue needs at least one tile";
    for (size_t i = 0; i < tiles.size(); ++i)
        if (!tiles[i]) return "tiles[" + std::to_string(i) + "]: no tile template";
    return {};
}

}  // namespace game
