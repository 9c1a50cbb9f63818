#pragma once
// Grids drawn as text for the path-finding tests, and a plain Dijkstra to hold the A* against.
#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/GridSearch.h"

namespace pathtest {

// Rows top (highest y) first: '#' blocked, anything else walkable; 'S' and 'G' mark the ends. Nodes of size 1
// with the lower-left corner at the world origin, so node (x, y) sits at (x + 0.5, y + 0.5).
struct TextGrid {
    eng::GridGraph graph;
    eng::GridCoord start, goal;
};

inline TextGrid FromText(const std::vector<std::string>& rows) {
    TextGrid t;
    const int h = int(rows.size()), w = int(rows[0].size());
    t.graph.Reset(w, h, 1.0f, {w * 0.5f, h * 0.5f});
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const int y = h - 1 - r;
            const char c = rows[size_t(r)][size_t(x)];
            t.graph.SetWalkable({x, y}, c != '#');
            if (c == 'S') t.start = {x, y};
            if (c == 'G') t.goal = {x, y};
        }
    return t;
}

// A grid with about `density` of its nodes blocked, from a fixed seed; the corners are kept free.
inline eng::GridGraph RandomGrid(int w, int h, float density, uint32_t seed) {
    eng::GridGraph g;
    g.Reset(w, h, 1.0f, {w * 0.5f, h * 0.5f});
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            if (float(s >> 8) / float(1 << 24) < density) g.SetWalkable({x, y}, false);
        }
    for (eng::GridCoord c : {eng::GridCoord{0, 0}, eng::GridCoord{w - 1, h - 1}, eng::GridCoord{0, h - 1},
                             eng::GridCoord{w - 1, 0}})
        g.SetWalkable(c, true);
    return g;
}

// Cost of one step between neighbours, or -1 when the step is not allowed (blocked, or a cut corner).
inline int32_t StepCost(const eng::GridGraph& g, eng::GridCoord a, eng::GridCoord b) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) return -1;
    if (!g.Walkable(a) || !g.Walkable(b)) return -1;
    if (dx != 0 && dy != 0) {
        if (!g.Walkable({a.x + dx, a.y}) || !g.Walkable({a.x, a.y + dy})) return -1;
        return eng::GridSearch::kDiagonalCost;
    }
    return eng::GridSearch::kStraightCost;
}

// Shortest cost by Dijkstra over the same step rules, or -1 when unreachable.
inline int64_t DijkstraCost(const eng::GridGraph& g, eng::GridCoord s, eng::GridCoord t) {
    if (!g.Walkable(s) || !g.Walkable(t)) return -1;
    std::vector<int64_t> dist(size_t(g.NodeCount()), INT64_MAX);
    using Item = std::pair<int64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    dist[size_t(g.Index(s))] = 0;
    q.push({0, g.Index(s)});
    while (!q.empty()) {
        auto [d, n] = q.top();
        q.pop();
        if (d != dist[size_t(n)]) continue;
        const eng::GridCoord c = g.Coord(n);
        if (c == t) return d;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const eng::GridCoord nb{c.x + dx, c.y + dy};
                const int32_t step = StepCost(g, c, nb);
                if (step < 0) continue;
                const size_t ni = size_t(g.Index(nb));
                if (d + step < dist[ni]) {
                    dist[ni] = d + step;
                    q.push({dist[ni], int(ni)});
                }
            }
    }
    return -1;
}

}  // namespace pathtest
