/*
 * Finds a shortest path over a grid's walkable nodes and turns it into world waypoints. Both ends
 * are first resolved to walkable nodes; a row sweep then rules out an unreachable goal, and the
 * search runs on a bordered copy of the grid before the node path is string-pulled. The member
 * buffers are reused, so calls on one object must not overlap. Per-node state is not cleared
 * between searches: a new stamp for each search tells valid entries from old ones.
 */
#include "platform/pathfinding/GridSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/pathfinding/PathSmoothing.h"

namespace eng {

// Diagonal steps cover the shorter axis and straight ones the rest: dx 3 and dy 1 give 10000 * 2 +
// 14142 = 34142.
int32_t GridSearch::Heuristic(GridCoord a, GridCoord b) {
    int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    int32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return kStraightCost * (hi - lo) + kDiagonalCost * lo;
}

// The standard heap functions keep the element ordered last in front, so a greater-than test
// brings the lowest key out first.
inline bool GridSearch::After::operator()(const Open& a, const Open& b) const {
    return a.key != b.key ? a.key > b.key : a.node > b.node;
}

// Node (x, y) lands at index (y + 1) * pw + x + 1: a 4 x 3 grid gets a 6 x 5 copy with node (0, 0)
// at 7. The border stays 0, hence blocked.
void GridSearch::Prepare(const GridGraph& graph) {
    const int w = graph.width(), h = graph.height();
    const int pw = w + 2, ph = h + 2;
    paddedWidth_ = pw;
    padded_.assign(size_t(pw) * size_t(ph), 0);
    const uint8_t* cells = graph.Cells().data();
    for (int y = 0; y < h; ++y)
        std::copy(cells + size_t(y) * size_t(w), cells + size_t(y + 1) * size_t(w),
                  padded_.begin() + std::ptrdiff_t(size_t(y + 1) * size_t(pw) + 1));
    // Grows but never shrinks; leftovers from a grid of another width do no harm, because their
    // stamps are not the new one.
    if (state_.size() < padded_.size()) state_.resize(padded_.size());
    if (++search_ == 0) {  // stamps wrapped: forget every old mark
        for (Node& n : state_) n.seen = n.closed = 0;
        search_ = 1;
    }
    heap_.clear();
    level_.clear();
}

int GridSearch::Root(int run) {
    while (parent_[size_t(run)] != run) {
        parent_[size_t(run)] = parent_[size_t(parent_[size_t(run)])];  // path halving
        run = parent_[size_t(run)];
    }
    return run;
}

// Numbers the runs in row order and remembers which ones hold a and b; the nodes connect when both
// runs end up under one root.
bool GridSearch::Connected(const GridGraph& graph, GridCoord a, GridCoord b) {
    if (!graph.Walkable(a) || !graph.Walkable(b)) return false;
    const int w = graph.width(), h = graph.height();
    const uint8_t* cells = graph.Cells().data();
    runs_.clear();
    parent_.clear();
    rowStart_.assign(size_t(h) + 1, 0);
    int runA = -1, runB = -1;
    for (int y = 0; y < h; ++y) {
        rowStart_[size_t(y)] = int(runs_.size());
        const uint8_t* row = cells + size_t(y) * size_t(w);
        for (int x = 0; x < w;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < w && row[x]) ++x;
            const int id = int(runs_.size());
            runs_.push_back({x0, x - 1});
            parent_.push_back(id);
            if (a.y == y && a.x >= x0 && a.x < x) runA = id;
            if (b.y == y && b.x >= x0 && b.x < x) runB = id;
        }
        if (y == 0) continue;
        // Join with the runs of the row below that share a column; both lists are sorted by x.
        int i = rowStart_[size_t(y - 1)], j = rowStart_[size_t(y)];
        const int iEnd = rowStart_[size_t(y)], jEnd = int(runs_.size());
        // Whichever run ends first can touch nothing further, so its side advances. With [0, 2]
        // and [5, 6] below and [2, 5] above, the upper run joins the first at column 2, then the
        // second at column 5, and all three share a root.
        while (i < iEnd && j < jEnd) {
            const Run& lo = runs_[size_t(i)];
            const Run& hi = runs_[size_t(j)];
            if (lo.x1 >= hi.x0 && hi.x1 >= lo.x0) parent_[size_t(Root(i))] = Root(j);
            if (lo.x1 < hi.x1)
                ++i;
            else
                ++j;
        }
    }
    return runA >= 0 && runB >= 0 && Root(runA) == Root(runB);
}

bool GridSearch::FindNodePath(const GridGraph& graph, GridCoord start, GridCoord goal,
                              std::vector<GridCoord>& path) {
    path.clear();
    lastCost_ = 0;
    lastExpanded_ = 0;
    if (!Connected(graph, start, goal)) return false;
    Prepare(graph);

    const int pw = paddedWidth_;
    const uint8_t* cells = padded_.data();
    Node* state = state_.data();
    const uint32_t stamp = search_;
    const int gx = goal.x + 1, gy = goal.y + 1;
    auto heuristic = [gx, gy](int x, int y) {
        const int32_t dx = std::abs(x - gx), dy = std::abs(y - gy);
        return dx < dy ? kStraightCost * (dy - dx) + kDiagonalCost * dx
                       : kStraightCost * (dx - dy) + kDiagonalCost * dy;
    };
    const int startIndex = (start.y + 1) * pw + start.x + 1, goalIndex = gy * pw + gx;
    state[startIndex] = {0, -1, stamp, 0};
    const int32_t h0 = heuristic(start.x + 1, start.y + 1);
    heap_.push_back({Key(h0, h0), startIndex});

    // Fixed neighbour order (straight, then diagonal) keeps the expansion order, and so the path, stable.
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    // Must keep the order of kDx and kDy: k = 5 is (-1, +1), so its offset is pw - 1.
    const int offset[8] = {1, -1, pw, -pw, pw + 1, pw - 1, -pw + 1, -pw - 1};
    bool found = false;
    // Nodes are expanded by lowest f. A successor whose f equals the f being expanded (a step straight
    // toward the goal) can go next without passing through the heap: with a consistent heuristic nothing open
    // is lower, so the order among equal f is all that changes, and it stays fixed.
    while (!level_.empty() || !heap_.empty()) {
        Open cur;
        if (!level_.empty()) {
            cur = level_.back();
            level_.pop_back();
        } else {
            std::pop_heap(heap_.begin(), heap_.end(), After{});
            cur = heap_.back();
            heap_.pop_back();
        }
        Node& cn = state[cur.node];
        if (cn.closed == stamp) continue;  // a stale entry, superseded by a cheaper one
        cn.closed = stamp;
        ++lastExpanded_;
        // The goal is tested when taken out, not when first reached, since a cheaper way to it may
        // still be open until then.
        if (cur.node == goalIndex) {
            found = true;
            break;
        }
        const int cx = cur.node % pw, cy = cur.node / pw;
        const int32_t cg = cn.g;
        const int32_t curF = int32_t(cur.key >> 32);
        // Filled by the four straight steps, which must therefore come before the diagonals: k = 5
        // reads free[1] (-x) and free[2] (+y).
        bool free[4];
        for (int k = 0; k < 8; ++k) {
            const int ni = cur.node + offset[k];
            bool ok = cells[ni] != 0;
            if (k < 4) {
                free[k] = ok;
            } else {
                // Both orthogonal neighbours of a diagonal step must be free: no corner cutting.
                ok = ok && free[kDx[k] > 0 ? 0 : 1] && free[kDy[k] > 0 ? 2 : 3];
            }
            if (!ok) continue;
            Node& nn = state[ni];
            if (nn.closed == stamp) continue;
            const int32_t ng = cg + (k < 4 ? kStraightCost : kDiagonalCost);
            // On equal cost the parent found first stays. A cheaper way overwrites it and pushes a
            // second entry, leaving the old one stale.
            if (nn.seen == stamp && nn.g <= ng) continue;
            nn.seen = stamp;
            nn.g = ng;
            nn.parent = cur.node;
            const int32_t nh = heuristic(cx + kDx[k], cy + kDy[k]);
            if (ng + nh == curF) {
                level_.push_back({Key(ng + nh, nh), ni});
            } else {
                heap_.push_back({Key(ng + nh, nh), ni});
                std::push_heap(heap_.begin(), heap_.end(), After{});
            }
        }
    }
    if (!found) return false;
    lastCost_ = state[goalIndex].g;
    // Follows parents back to the start, whose parent is -1, and takes the border off again: with
    // pw 6, index 14 is node (1, 1).
    for (int n = goalIndex; n >= 0; n = state[n].parent) path.push_back({n % pw - 1, n / pw - 1});
    std::reverse(path.begin(), path.end());
    return true;
}

// hasError stays true until a path has been found, so each early return reports failure.
PathResult GridSearch::Plan(const GridGraph& graph, Vec2 start, Vec2 end, float snapDistance) {
    PathResult result;
    result.hasError = true;
    auto finite = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (graph.Empty() || !finite(start) || !finite(end)) return result;

    // An end keeps its exact position only when it lies inside the grid on a walkable node.
    auto resolve = [&](Vec2 p, GridCoord& node) {
        node = graph.NodeAt(p);
        bool exact = graph.InBounds(node);
        if (!exact) node = graph.ClampedNodeAt(p);
        if (graph.Walkable(node)) return exact ? 1 : 0;
        // A point off the grid is snapped from its clamped border node, so the distance limit
        // counts from there and not from p.
        return graph.NearestWalkable(exact ? p : graph.NodePosition(node), snapDistance, node) ? 0 : -1;
    };
    GridCoord from, to;
    if (resolve(start, from) < 0) return result;
    const int endState = resolve(end, to);
    if (endState < 0) return result;
    if (!FindNodePath(graph, from, to, nodes_)) return result;

    StringPull(graph, nodes_, pulled_);
    result.hasError = false;
    for (size_t i = 1; i < pulled_.size(); ++i) result.waypoints.push_back(graph.NodePosition(pulled_[i]));
    // Nothing past the first node remains when both ends share one node, so that node's centre
    // becomes the single waypoint.
    if (result.waypoints.empty()) result.waypoints.push_back(graph.NodePosition(to));
    if (endState == 1) result.waypoints.back() = end;
    return result;
}

}  // namespace eng
