#pragma once
// A bounded grid of square nodes, each walkable or blocked. Node (x, y) covers the square of `nodeSize` whose
// lower-left corner is origin + (x, y) * nodeSize; its position is the square's centre. Everything outside
// the grid counts as blocked.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct GridCoord {
    int x = 0, y = 0;
    constexpr bool operator==(const GridCoord&) const = default;
};

class GridGraph {
public:
    // Centres a grid of width x height nodes on `center`; every node walkable.
    void Reset(int width, int height, float nodeSize, Vec2 center);

    int width() const { return width_; }
    int height() const { return height_; }
    float nodeSize() const { return nodeSize_; }
    Vec2 center() const { return center_; }
    Vec2 origin() const { return origin_; }  // lower-left corner of node (0, 0)
    int NodeCount() const { return width_ * height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    bool InBounds(GridCoord c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }
    int Index(GridCoord c) const { return c.y * width_ + c.x; }
    GridCoord Coord(int index) const { return {index % width_, index / width_}; }
    bool Walkable(GridCoord c) const { return InBounds(c) && cells_[size_t(Index(c))] != 0; }
    void SetWalkable(GridCoord c, bool walkable) {
        if (InBounds(c)) cells_[size_t(Index(c))] = walkable ? 1 : 0;
    }
    void Fill(bool walkable);
    // Blocks nodes [x0, x1] of row y (already clipped to the grid by the caller).
    void BlockSpan(int y, int x0, int x1);

    Vec2 NodePosition(GridCoord c) const {
        return {origin_.x + (float(c.x) + 0.5f) * nodeSize_, origin_.y + (float(c.y) + 0.5f) * nodeSize_};
    }
    // The node whose square holds `p`; may lie outside the grid.
    GridCoord NodeAt(Vec2 p) const;
    // The node nearest to `p` on or inside the border.
    GridCoord ClampedNodeAt(Vec2 p) const;

    // The walkable node nearest to `p` (by distance to its centre) within `maxDistance`; ties go to the lower
    // index.
    bool NearestWalkable(Vec2 p, float maxDistance, GridCoord& out) const;

    // Row-major walkability, one byte per node (1 = walkable).
    const std::vector<uint8_t>& Cells() const { return cells_; }
    int WalkableCount() const;

private:
    int width_ = 0, height_ = 0;
    float nodeSize_ = 1;
    Vec2 center_, origin_;
    std::vector<uint8_t> cells_;
};

}  // namespace eng
