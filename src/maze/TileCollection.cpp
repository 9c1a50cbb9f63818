#include "maze/TileCollection.h"

namespace game {

void TileCollection::Fields(eng::FieldVisitor& v) {
    v("tiles", tiles);
    v("firstTile", firstTile);
}

}  // namespace game
