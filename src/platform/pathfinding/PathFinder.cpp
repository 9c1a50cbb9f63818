/*
 * Builds a walkability grid from the physics colliders and answers path queries on it. A rescan
 * first looks for a kept grid with the same settings and an unchanged physics generation; failing
 * that, it resets the grid, rasterises the outlines near it and keeps a copy, replacing the one
 * used longest ago when the slots are full. Queries read whatever grid the last scan left, so a
 * moved centre takes effect at the next scan.
 */
#include "platform/pathfinding/PathFinder.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Fields.h"
#include "platform/pathfinding/GridRasterizer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace eng {

void PathFinder::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("width", width);
    v("height", height);
    v("nodeSize", nodeSize);
    v("gridCenter", gridCenter);
    v("obstacleMask", obstacleMask);
    v("agentRadius", agentRadius);
    v("snapDistance", snapDistance);
}

// Tests written as !(nodeSize > 0) also turn NaN away, which nodeSize <= 0 would let through.
std::string PathFinder::Validate() const {
    if (width < 1 || width > kMaxNodesPerSide) return "width must be in [1, 512] (nodes)";
    if (height < 1 || height > kMaxNodesPerSide) return "height must be in [1, 512] (nodes)";
    if (!(nodeSize > 0)) return "nodeSize must be above 0";
    if (!(agentRadius >= 0)) return "agentRadius must be 0 or more";
    if (!(snapDistance >= 0)) return "snapDistance must be 0 or more";
    return {};
}

// A width of 600 becomes 512, and a node size that is zero, negative or NaN becomes 0.5.
void PathFinder::ResetGraph() {
    // Values set from code are not validated: keep them usable rather than fail.
    graph_.Reset(std::clamp(width, 1, kMaxNodesPerSide), std::clamp(height, 1, kMaxNodesPerSide),
                 nodeSize > 0 ? nodeSize : 0.5f, gridCenter);
}

namespace {
// Bit for bit: the same bits in give the same grid out (-0 and 0 would give two grids' centres).
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // the web build's library has no std::bit_cast
}
}  // namespace

// Comparing bits also lets a NaN setting match itself, where == would force a full scan on each
// call.
bool PathFinder::SameScan(const ScanKey& a, const ScanKey& b) {
    return a.width == b.width && a.height == b.height && Same(a.nodeSize, b.nodeSize) &&
           Same(a.agentRadius, b.agentRadius) && Same(a.center.x, b.center.x) &&
           Same(a.center.y, b.center.y) && a.mask == b.mask;
}

void PathFinder::Rescan() {
    const uint64_t generation = Physics2D::Generation(obstacleMask);
    // A generation of 0 never vouches for kept grids: they are dropped here, and the new scan is
    // not stored below.
    if (generation == 0 || generation != keptGeneration_) {
        kept_.clear();
        keptGeneration_ = generation;
    }
    const ScanKey key{width, height, nodeSize, agentRadius, gridCenter, obstacleMask};
    for (Kept& k : kept_)
        if (SameScan(k.key, key)) {
            graph_ = k.grid;
            lastColliders_ = k.colliders;
            k.used = ++useClock_;
            ++keptScans_;
            return;
        }
    RescanFull();
    if (generation == 0) return;
    // A new slot has used 0 while stored ones start at 1, so it wins the search below. With four
    // slots at 5, 2, 9 and 4, the one at 2 is overwritten.
    if (kept_.size() < kKeptGrids) kept_.push_back({});
    // A new slot (never used) or the one used longest ago.
    Kept& slot = *std::min_element(kept_.begin(), kept_.end(),
                                   [](const Kept& a, const Kept& b) { return a.used < b.used; });
    slot.key = key;
    slot.grid = graph_;
    slot.colliders = lastColliders_;
    slot.used = ++useClock_;
}

void PathFinder::RescanFull() {
    ++fullScans_;
    ResetGraph();
    GridGraph& g = graph_;
    const float r = std::max(agentRadius, 0.0f);
    // The query area grows by r too, since a collider just outside the grid can still block border
    // nodes: with the defaults it is 52.8 units wide, not 52.
    const Vec2 lo = g.origin() - Vec2{r, r};
    const Vec2 hi = g.origin() + Vec2{float(g.width()), float(g.height())} * g.nodeSize() + Vec2{r, r};
    int count = 0;
    Physics2D::ForEachOutlineInArea(lo, hi, obstacleMask, [&](const ColliderOutline& c) {
        if (c.trigger) return;
        ++count;
        switch (c.shape) {
            case Collider2D::Shape::Circle:
                GridRaster::Circle(g, c.center, c.radius, r);
                break;
            case Collider2D::Shape::Box:
            case Collider2D::Shape::Polygon:
                GridRaster::Polygon(g, c.points, r);
                break;
            case Collider2D::Shape::Edge:
                GridRaster::Chain(g, c.points, r);
                break;
        }
    });
    lastColliders_ = count;
}

void PathFinder::RescanPerNode() {
    ResetGraph();
    GridGraph& g = graph_;
    const float r = std::max(agentRadius, 0.0f);
    // The flag belongs to Physics2D as a whole, so it is put back after the loop for other
    // queries.
    const bool saved = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = false;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const Vec2 p = g.NodePosition({x, y});
            const bool hit = r > 0 ? Physics2D::OverlapCircle(p, r, obstacleMask) != nullptr
                                   : Physics2D::OverlapPoint(p, obstacleMask) != nullptr;
            if (hit) g.SetWalkable({x, y}, false);
        }
    Physics2D::queriesHitTriggers = saved;
}

PathResult PathFinder::FindPath(Vec2 start, Vec2 end) {
    return search_.Plan(graph_, start, end, std::max(snapDistance, 0.0f));
}

}  // namespace eng
