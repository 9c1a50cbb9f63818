/*
 * Turns offsets between nodes into sides of a tile, and finds the tile a node belongs to. The
 * sides come from world positions, so they follow a tile's current rotation rather than its
 * authored layout.
 */
#include "maze/TileGeometry.h"

#include <cmath>

#include "maze/TilePrefab.h"
#include "platform/core/SceneObject.h"

namespace game {

// One axis must exceed the tolerance and the other stay below it: (8, 0.005) is Right, while (8,
// 0.02) and (0, 0) have no side.
TileSide SideOf(eng::Vec2 d) {
    if (d.y > kCoincide && std::abs(d.x) < kCoincide) return TileSide::Up;
    if (d.x > kCoincide && std::abs(d.y) < kCoincide) return TileSide::Right;
    if (d.y < -kCoincide && std::abs(d.x) < kCoincide) return TileSide::Down;
    if (d.x < -kCoincide && std::abs(d.y) < kCoincide) return TileSide::Left;
    return TileSide::None;
}

TileSide SideOfPoint(const eng::SceneObject* point) {
    if (!point || !point->Parent()) return TileSide::None;
    // The offset is taken from the direct parent, which need not be the tile that OwningTile
    // finds.
    return SideOf((point->position() - point->Parent()->position()).xy());
}

TileSide OppositeSide(TileSide s) {
    switch (s) {
        case TileSide::Up:
            return TileSide::Down;
        case TileSide::Right:
            return TileSide::Left;
        case TileSide::Down:
            return TileSide::Up;
        case TileSide::Left:
            return TileSide::Right;
        default:
            return TileSide::None;
    }
}

const char* SideName(TileSide s) {
    switch (s) {
        case TileSide::Up:
            return "up";
        case TileSide::Right:
            return "right";
        case TileSide::Down:
            return "down";
        case TileSide::Left:
            return "left";
        default:
            return "none";
    }
}

TilePrefab* OwningTile(const eng::SceneObject* node) {
    return node ? node->GetComponentInParent<TilePrefab>(true) : nullptr;
}

}  // namespace game
