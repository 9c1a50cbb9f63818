#pragma once
// Shortening grid paths by string pulling. Line of sight is tested on the grid itself and is conservative: a
// shortcut is taken only when every node the straight segment touches is walkable.
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace eng {

// True when the segment between the centres of `a` and `b` crosses walkable nodes only. Where it passes
// exactly through a node corner, both nodes beside the corner must be walkable.
bool LineOfSight(const GridGraph& graph, GridCoord a, GridCoord b);

// Keeps the first node of `path`, then walks on to the farthest node still in sight of the last kept one,
// until the end. Only turning points of the path are tried, and every kept segment has line of sight.
void StringPull(const GridGraph& graph, const std::vector<GridCoord>& path, std::vector<GridCoord>& out);

}  // namespace eng
