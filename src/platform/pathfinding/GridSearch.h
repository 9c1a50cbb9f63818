#pragma once
// A* on the 8-connected grid. Steps cost 1 (straight) and sqrt 2 (diagonal) in node units, held as integers
// so that equal paths compare exactly and ties break the same way on every run. A diagonal step needs both
// orthogonal neighbours walkable, so paths never cut a blocked corner. Buffers are kept between searches.
#include <cstdint>
#include <vector>

#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathResult.h"

namespace eng {

class GridSearch {
public:
    static constexpr int32_t kStraightCost = 10000;
    static constexpr int32_t kDiagonalCost = 14142;

    // Octile distance in cost units: the exact cost of the shortest path on an empty grid.
    static int32_t Heuristic(GridCoord a, GridCoord b);

    // Fills `path` with the nodes from start to goal (both included) of a shortest path; false (and an empty
    // path) when either end is blocked or the goal is unreachable.
    bool FindNodePath(const GridGraph& graph, GridCoord start, GridCoord goal, std::vector<GridCoord>& path);

    // Whether a path joins the two nodes, from one pass over the grid's rows (runs of walkable nodes joined
    // where they touch the row below). Four-neighbour connection suffices: a diagonal step is only allowed
    // where both straight ways round it are open. Lets an unreachable goal fail without searching.
    bool Connected(const GridGraph& graph, GridCoord a, GridCoord b);

    // The whole request: ends outside the grid clamp to its border, ends on blocked nodes move to the nearest
    // walkable node within `snapDistance` world units, then search and string pulling. The waypoints run from
    // the first corner after the start to the goal; the last is `end` itself when it lay on a walkable node.
    PathResult Plan(const GridGraph& graph, Vec2 start, Vec2 end, float snapDistance);

    // Of the last search: its cost in cost units and how many nodes it expanded.
    int32_t LastCost() const { return lastCost_; }
    int LastExpanded() const { return lastExpanded_; }

private:
    // f in the high half of the key, h in the low: one integer compare orders by f, then by nearness to the
    // goal; equal keys by node, since each standard library's heap orders equals its own way.
    struct Open {
        uint64_t key;
        int32_t node;
    };
    static uint64_t Key(int32_t f, int32_t h) { return uint64_t(uint32_t(f)) << 32 | uint32_t(h); }
    // Per node of the padded grid, together so that one neighbour touches one cache line.
    struct Node {
        int32_t g = 0;
        int32_t parent = -1;
        uint32_t seen = 0;    // == search_: g and parent are valid for this search
        uint32_t closed = 0;  // == search_: expanded in this search
    };
    // Heap order: b is taken before a. A function object, so that the heap calls inline.
    struct After {
        bool operator()(const Open& a, const Open& b) const;
    };
    void Prepare(const GridGraph& graph);

    // The grid with a blocked border of one node, so that neighbour steps need no bounds checks.
    std::vector<uint8_t> padded_;
    int paddedWidth_ = 0;
    std::vector<Node> state_;
    std::vector<Open> heap_;
    std::vector<Open> level_;  // entries with the f of the node being expanded: taken before the heap
    struct Run {
        int x0, x1;  // walkable nodes [x0, x1] of one row
    };
    int Root(int run);
    std::vector<Run> runs_;
    std::vector<int> rowStart_;     // first run of each row, plus one past the last
    std::vector<int> parent_;       // union-find over runs
    std::vector<GridCoord> nodes_;  // scratch for Plan
    std::vector<GridCoord> pulled_;
    uint32_t search_ = 0;
    int32_t lastCost_ = 0;
    int lastExpanded_ = 0;
};

}  // namespace eng
