/*
 * Names a tile's fields for a visitor and checks the size of its box. The point lists, area tiles
 * and corner references are not validated, so code that reads them has to allow for null entries.
 */
#include "maze/TilePrefab.h"

namespace game {

void TilePrefab::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("referenceTile", referenceTile);
    v("isGroupTile", isGroupTile);
    v("connectionPoints", connectionPoints);
    v("tileArea", tileArea);
    v("checkForObstructingTilesPointA", checkForObstructingTilesPointA);
    v("checkForObstructingTilesPointB", checkForObstructingTilesPointB);
    v("tileSize", tileSize);
    v("canConnectUp", canConnectUp);
    v("canConnectRight", canConnectRight);
    v("canConnectDown", canConnectDown);
    v("canConnectLeft", canConnectLeft);
    v("positionOffsetValueUp", positionOffsetValueUp);
    v("positionOffsetValueRight", positionOffsetValueRight);
    v("positionOffsetValueDown", positionOffsetValueDown);
    v("positionOffsetValueLeft", positionOffsetValueLeft);
    v("canBeRotated", canBeRotated);
    v("specialCPs", specialCPs);
}

std::string TilePrefab::Validate() const {
    // Either axis alone is enough to fail: (16, -8) is rejected, while (0, 0) passes.
    if (tileSize.x < 0 || tileSize.y < 0) return "tileSize: must not be negative";
    return {};
}

}  // namespace game
