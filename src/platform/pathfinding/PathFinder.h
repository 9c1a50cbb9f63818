#pragma once
// The level's path-finding service: one bounded grid of nodes centred on `gridCenter`, rebuilt on demand from
// the colliders it covers. The grid does not follow anyone: callers set `gridCenter` to themselves, call
// Rescan(), then ask for a path through a PathRequester, which searches the grid as it stands at that moment.
// Content type "PathFinder".
//
// Defaults: 104 x 104 nodes of 0.5 units, a window of 52 x 52 units, so that a target up to 26 units from the
// caller along either axis still lies on the grid. Half a unit resolves one-unit walls (grown by a 0.4 agent
// radius each blocks three or four rows) and any gap wider than 1.3 units (2 radii plus a node) stays open;
// quarter-unit nodes would quadruple the cost of every rescan and search and open no gap that matters.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/GridSearch.h"
#include "platform/pathfinding/PathResult.h"

namespace eng {

class PathFinder : public Behaviour {
public:
    // Keeps every path cost within the search's 32-bit integers.
    static constexpr int kMaxNodesPerSide = 512;

    int width = 104;                            // nodes along x, 1..512
    int height = 104;                           // nodes along y, 1..512
    float nodeSize = 0.5f;                      // world units per node
    Vec2 gridCenter;                            // world centre of the grid at the next Rescan
    LayerMask obstacleMask = LayerMask::All();  // layers whose solid colliders block; content names the walls
    float agentRadius = 0.4f;   // obstacles grow by this much, so paths keep the agent clear of walls
    float snapDistance = 1.5f;  // an end on a blocked node moves to the nearest walkable node this close

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;

    // Rebuilds the grid around `gridCenter` by rasterising every solid collider on `obstacleMask` that it
    // covers. Trigger colliders never block. Done when it returns. A grid that would come out the same is
    // taken from the last few scans instead: the same centre, size, node size, agent radius and mask, and
    // nothing on the mask's layers changed since (Physics2D::Generation). Callers that share the finder each
    // find their own grid there as long as they stand still.
    void Rescan();
    // The same, always rasterising: what a kept grid must equal, and what benchmarks time.
    void RescanFull();
    // The same grid from one physics overlap query per node (a circle of `agentRadius`, or a point when it is
    // 0). Slow: the reference that tests and benchmarks hold Rescan() against.
    void RescanPerNode();

    // A path on the grid as it stands now, computed at once. Ends outside the grid are clamped to its border
    // (the result then leads toward the end without reaching it; callers that need the end check the last
    // waypoint). Unreachable ends, or ends with no walkable node within `snapDistance`, give hasError.
    // Game code asks through PathRequester, which hands the result over a frame later.
    PathResult FindPath(Vec2 start, Vec2 end);

    // The grid of the last rescan (empty before the first).
    const GridGraph& graph() const { return graph_; }
    GridGraph& graph() { return graph_; }
    // Colliders rasterised by the last scan.
    int LastColliderCount() const { return lastColliders_; }
    // Rescan() calls that took a kept grid, and that rasterised one.
    int64_t KeptScans() const { return keptScans_; }
    int64_t FullScans() const { return fullScans_; }

    // Grids kept: three monsters and the exit arrow share the level's finder.
    static constexpr size_t kKeptGrids = 4;

private:
    void ResetGraph();
    // What a grid was scanned with (besides the physics generation, which all kept grids share).
    struct ScanKey {
        int width = 0, height = 0;
        float nodeSize = 0, agentRadius = 0;
        Vec2 center;
        LayerMask mask;
    };
    static bool SameScan(const ScanKey& a, const ScanKey& b);
    struct Kept {
        ScanKey key;
        GridGraph grid;
        int colliders = 0;
        uint64_t used = 0;  // when last scanned or taken
    };

    GridGraph graph_{};
    GridSearch search_{};
    int lastColliders_ = 0;
    std::vector<Kept> kept_;
    uint64_t keptGeneration_ = 0;  // of every kept grid; 0: none
    uint64_t useClock_ = 0;
    int64_t keptScans_ = 0, fullScans_ = 0;
};

}  // namespace eng
