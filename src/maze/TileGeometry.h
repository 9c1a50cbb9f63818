#pragma once
// Conventions of the maze plane shared by the generator's behaviours: when two positions coincide, which side
// of its tile a connection point lies on, and which tile owns a node.
#include "platform/core/Math.h"

namespace eng {
class SceneObject;
}

namespace game {

class TilePrefab;

// Positions closer than this (world units) are the same place.
inline constexpr float kCoincide = 0.01f;

enum class TileSide { None, Up, Right, Down, Left };

// The side of a connection point from its offset to its parent node, in world axes. A point that is not
// (within kCoincide) on one of the four axes has no side.
TileSide SideOf(eng::Vec2 offset);
// The side of a point node relative to its parent node; None for a node without a parent.
TileSide SideOfPoint(const eng::SceneObject* point);
// The side a tile attached at a point of side `s` is attached by (up <-> down, right <-> left).
TileSide OppositeSide(TileSide s);
const char* SideName(TileSide s);

// The nearest TilePrefab on the node or one of its ancestors, inactive objects included; null when none.
TilePrefab* OwningTile(const eng::SceneObject* node);

// Distance with the depth of `b` taken as 0 (registered tiles are compared at depth 0, points are not).
inline float DistanceToFlat(eng::Vec3 point, eng::Vec3 tile) {
    return eng::Vec3::Distance(point, eng::Vec3(tile.x, tile.y, 0));
}
inline float PlanarDistance(eng::Vec3 a, eng::Vec3 b) {
    return eng::Vec2::Distance(a.xy(), b.xy());
}

}  // namespace game
