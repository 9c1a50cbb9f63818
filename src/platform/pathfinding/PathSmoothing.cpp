#include "platform/pathfinding/PathSmoothing.h"

#include <cstdlib>

namespace eng {

bool LineOfSight(const GridGraph& graph, GridCoord a, GridCoord b) {
    if (!graph.Walkable(a) || !graph.Walkable(b)) return false;
    const int nx = std::abs(b.x - a.x), ny = std::abs(b.y - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    GridCoord p = a;
    // Walk the nodes in the order the segment enters them: compare when it next crosses a vertical and a
    // horizontal node border ((0.5 + ix) / nx against (0.5 + iy) / ny, cross-multiplied to stay exact).
    for (int ix = 0, iy = 0; ix < nx || iy < ny;) {
        const long long decision = (1LL + 2 * ix) * ny - (1LL + 2 * iy) * nx;
        if (decision == 0) {
            // Exactly through a corner: both side nodes count as touched.
            if (!graph.Walkable({p.x + sx, p.y}) || !graph.Walkable({p.x, p.y + sy})) return false;
            p.x += sx;
            p.y += sy;
            ++ix;
            ++iy;
        } else if (decision < 0) {
            p.x += sx;
            ++ix;
        } else {
            p.y += sy;
            ++iy;
        }
        if (!graph.Walkable(p)) return false;
    }
    return true;
}

void StringPull(const GridGraph& graph, const std::vector<GridCoord>& path, std::vector<GridCoord>& out) {
    out.clear();
    if (path.empty()) return;
    // Candidates: the ends and every node where the step direction changes.
    std::vector<GridCoord> turns;
    turns.reserve(path.size());
    turns.push_back(path.front());
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const int dx0 = path[i].x - path[i - 1].x, dy0 = path[i].y - path[i - 1].y;
        const int dx1 = path[i + 1].x - path[i].x, dy1 = path[i + 1].y - path[i].y;
        if (dx0 != dx1 || dy0 != dy1) turns.push_back(path[i]);
    }
    if (path.size() > 1) turns.push_back(path.back());

    out.push_back(turns.front());
    size_t anchor = 0;
    while (anchor + 1 < turns.size()) {
        size_t next = anchor + 1;
        while (next + 1 < turns.size() && LineOfSight(graph, turns[anchor], turns[next + 1])) ++next;
        out.push_back(turns[next]);
        anchor = next;
    }
}

}  // namespace eng
