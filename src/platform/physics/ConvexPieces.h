#pragma once
// Splits a simple polygon (convex or not, either winding) into convex pieces of at most `maxVertices`
// corners, as Box2D polygons need. Pure geometry: duplicate and collinear corners are dropped, the pieces
// wind counter-clockwise and cover the polygon exactly. A self-crossing outline still gives pieces (best
// effort).
#include <vector>

#include "platform/core/Math.h"

namespace eng {

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon, int maxVertices = 8);
// When ConvexPieces would give the polygon back whole (already clean and convex, at most maxVertices
// corners), writes that piece to `out` (room for n) and returns true; needs no allocation, for boxes.
bool ConvexAsIs(const Vec2* polygon, int n, int maxVertices, Vec2* out);

// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vec2>& polygon);

// True for a point inside or on the outline of a simple polygon of either winding.
bool PointInPolygon(const std::vector<Vec2>& polygon, Vec2 p);

}  // namespace eng
