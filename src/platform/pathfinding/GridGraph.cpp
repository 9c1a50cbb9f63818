/*
 * Stores walkability as one byte per node in row-major order and converts between world points and
 * nodes. Reset sets the size and origin that every later lookup relies on.
 */
#include "platform/pathfinding/GridGraph.h"

#include <algorithm>
#include <cstring>

namespace eng {

// Negative sizes become 0 and a node size not above 0 becomes 1, so later divisions hold. A 4 x 2
// grid of size 1 centred on (0, 0) has its origin at (-2, -1).
void GridGraph::Reset(int width, int height, float nodeSize, Vec2 center) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    nodeSize_ = nodeSize > 0 ? nodeSize : 1;
    center_ = center;
    origin_ = center - Vec2{float(width_), float(height_)} * (0.5f * nodeSize_);
    cells_.assign(size_t(width_) * size_t(height_), 1);
}

void GridGraph::Fill(bool walkable) {
    std::fill(cells_.begin(), cells_.end(), uint8_t(walkable ? 1 : 0));
}

// Both ends are included and no bounds are checked; a reversed span means nothing to block.
void GridGraph::BlockSpan(int y, int x0, int x1) {
    if (x1 < x0) return;
    std::memset(cells_.data() + size_t(y) * size_t(width_) + size_t(x0), 0, size_t(x1 - x0 + 1));
}

namespace {
// Floor of a node coordinate, kept within [-1, n] so that far or non-finite points stay outside without
// overflow.
int NodeIndex(float v, int n) {
    float f = std::floor(v);
    // Negated so that NaN also lands on -1.
    if (!(f >= -1.0f)) return -1;
    return f > float(n) ? n : int(f);
}
}  // namespace

GridCoord GridGraph::NodeAt(Vec2 p) const {
    return {NodeIndex((p.x - origin_.x) / nodeSize_, width_),
            NodeIndex((p.y - origin_.y) / nodeSize_, height_)};
}

GridCoord GridGraph::ClampedNodeAt(Vec2 p) const {
    GridCoord c = NodeAt(p);
    return {std::clamp(c.x, 0, std::max(width_ - 1, 0)), std::clamp(c.y, 0, std::max(height_ - 1, 0))};
}

// Leaves `out` untouched when it returns false.
bool GridGraph::NearestWalkable(Vec2 p, float maxDistance, GridCoord& out) const {
    if (Empty() || !(maxDistance >= 0)) return false;
    GridCoord c = ClampedNodeAt(p);
    // Distance 2.5 with nodes of size 1 scans 3 + 1 = 4 nodes each way; the exact test below trims
    // the excess.
    int reach = int(std::ceil(maxDistance / nodeSize_)) + 1;
    float best = maxDistance * maxDistance;
    bool found = false;
    for (int y = std::max(c.y - reach, 0); y <= std::min(c.y + reach, height_ - 1); ++y)
        for (int x = std::max(c.x - reach, 0); x <= std::min(c.x + reach, width_ - 1); ++x) {
            if (!cells_[size_t(y) * size_t(width_) + size_t(x)]) continue;
            float d = (NodePosition({x, y}) - p).SqrMagnitude();
            // Row-major scan with a strict test keeps the lowest index among equally near nodes.
            if (d < best || (!found && d <= best)) {
                best = d;
                out = {x, y};
                found = true;
            }
        }
    return found;
}

int GridGraph::WalkableCount() const {
    return int(std::count(cells_.begin(), cells_.end(), uint8_t(1)));
}

}  // namespace eng
