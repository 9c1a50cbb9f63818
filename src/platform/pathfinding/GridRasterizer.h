#pragma once
// Marks the nodes that shapes cover as blocked, with every shape grown by `inflate` (the agent's radius): a
// node is blocked when its centre lies inside the shape or closer than `inflate` to it. Work is done row by
// row over the shape's bounds only, so the cost follows the shape's area in nodes, not the grid's.
#include <span>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace eng::GridRaster {

void Circle(GridGraph& graph, Vec2 center, float radius, float inflate);
// A closed outline (box corners, polygon points), convex or not.
void Polygon(GridGraph& graph, std::span<const Vec2> outline, float inflate);
// An open chain of segments (edge colliders): only the grown segments block.
void Chain(GridGraph& graph, std::span<const Vec2> points, float inflate);

// The exact tests the rasteriser applies per node, for checks.
bool CircleCovers(Vec2 center, float radius, float inflate, Vec2 p);
bool PolygonCovers(std::span<const Vec2> outline, float inflate, Vec2 p);

}  // namespace eng::GridRaster
