/*
 * Builds a graph of the maze's tiles on a square lattice and answers questions about ways through
 * it. Update takes newly placed tiles from the registry; playing fair they wait in pending_ until
 * Observe finds their centre lit, otherwise they become cells at once. Observe also records which
 * sides between lattice points are open or closed, and Neighbours turns that into the edges that
 * the searches walk. An omniscient bot skips Observe and casts a line between two centres instead,
 * caching the result. Update has to run before Observe and before the queries, since it chooses
 * the mode and sets the wall mask.
 */
#include "game/AutoplayMaze.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>

#include "game/AutoplaySenses.h"
#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/physics/Physics2D.h"

namespace game {
using namespace eng;

namespace {
// Indexed by direction number. Observe, SideOf and Open rely on this order, and SideKey on odd
// entries pointing to the lower lattice point.
constexpr Vec2 kSteps[] = {
    {AutoplayMaze::kCell, 0}, {-AutoplayMaze::kCell, 0}, {0, AutoplayMaze::kCell}, {0, -AutoplayMaze::kCell}};
constexpr int kOpenEnoughFrontier = 100;  // what a frontier cell counts for in Openness
constexpr float kSample = 0.5f;           // step along a side when looking at it

// Undoes KeyOf: the shift gives back x with its sign, and the cast through int32_t restores a
// negative y. Key 0xffffffff has x 0 and y -1, one cell below the origin.
Vec2 LatticePoint(AutoplayMaze::Key k) {
    return {float(k >> 32) * AutoplayMaze::kCell, float(int32_t(k & 0xffffffffLL)) * AutoplayMaze::kCell};
}

// The side between lattice point `k` and its neighbour in direction `dir` (0 +x, 1 -x, 2 +y, 3 -y), keyed by
// the lower of the two points and whether it runs toward +y.
AutoplayMaze::Key SideKey(AutoplayMaze::Key k, int dir) {
    // Seen from (1, 0) toward -x, the lower point is (0, 0), the same as seen from (0, 0) toward
    // +x, so both ends share one entry.
    const AutoplayMaze::Key at = dir % 2 == 1 ? AutoplayMaze::KeyOf(LatticePoint(k) + kSteps[dir]) : k;
    return at * 2 + (dir >= 2 ? 1 : 0);
}
}  // namespace

// The mask matters for negative y: its sign bits would otherwise flip the half that holds x.
AutoplayMaze::Key AutoplayMaze::KeyOf(Vec2 p) {
    const long long x = std::lround(p.x / kCell), y = std::lround(p.y / kCell);
    return (x << 32) ^ (y & 0xffffffffLL);
}

void AutoplayMaze::Update(const TileDataManager& tdm, const AutoplaySenses& senses) {
    // Another registry, or one that has shrunk below what was taken, means another maze, so
    // everything learnt is dropped. The fair or omniscient mode is read only here and holds until
    // the next reset.
    if (registry_ != &tdm || taken_ > tdm.tiles.size()) {
        cells_.clear();
        pending_.clear();
        sides_.clear();
        looked_.clear();
        open_.clear();
        fair_ = !senses.Omniscient();
        registry_ = &tdm;
        taken_ = 0;
        walls_ = {};
        for (const char* n : {"Walls", "Corners"})
            if (int l = Layers::NameToLayer(n); l >= 0) walls_.bits |= 1u << l;
    }
    // Each registry entry is looked at once, even a null one. emplace keeps the first tile at a
    // lattice point, and a cell stays known if its tile later goes away.
    for (; taken_ < tdm.tiles.size(); ++taken_) {
        const TilePrefab* tile = tdm.tiles[taken_].Get();
        if (!tile) continue;
        const Vec2 at = tile->position().xy();
        const Vec2 snapped{std::round(at.x / kCell) * kCell, std::round(at.y / kCell) * kCell};
        // Group roots and other pieces off the lattice are not cells of their own.
        if (Vec2::Distance(at, snapped) >= 0.1f) continue;
        (fair_ ? pending_ : cells_).emplace(KeyOf(at), snapped);
    }
}

AutoplayMaze::Side AutoplayMaze::SideOf(Key k, int dir) const {
    auto it = sides_.find(SideKey(k, dir));
    return it == sides_.end() ? Side::Unknown : it->second;
}

void AutoplayMaze::Observe(const AutoplaySenses& senses, Vec2 me) {
    if (!fair_) return;
    // A placed tile is known once its centre is lit while it stands there: ground lit before it was placed
    // showed nothing.
    const float reach = senses.SightRange() + kCell;
    const Key centre = KeyOf(me);
    const int span = int(std::ceil(reach / kCell));
    const Vec2 base = LatticePoint(centre);
    QueriesHitTriggersScope scope(false);
    for (int dy = -span; dy <= span; ++dy)
        for (int dx = -span; dx <= span; ++dx) {
            const Vec2 p = base + Vec2{float(dx) * kCell, float(dy) * kCell};
            const Key k = KeyOf(p);
            if (auto it = pending_.find(k); it != pending_.end() && senses.Lit(it->second)) {
                cells_.emplace(k, it->second);
                pending_.erase(it);
            }
            if (!Has(k)) continue;
            // Each side looked at from both ends: from the far end a wall may hide what lies behind it.
            for (int dir = 0; dir < 4; ++dir) {
                // The part of the side in sight, from this centre on.
                const int n = int(kCell / kSample);
                // Index of the last sample lit without a gap from the centre: -1 when the centre
                // is dark, n when the neighbour's centre is lit too. Below 1 there is no stretch
                // to judge.
                int lit = -1;
                while (lit < n && senses.Lit(p + kSteps[dir] * (float(lit + 1) / float(n)))) ++lit;
                if (lit < 1) continue;
                const Vec2 seenTo = p + kSteps[dir] * (float(lit) / float(n));
                const bool blocked = bool(Physics2D::Linecast(p, seenTo, walls_));
                if (!blocked && lit < n) continue;  // clear as far as seen: not known yet
                // Stored even when the cell beyond is not known yet, which is how Frontier finds
                // open sides leading into the unknown. A later look overwrites an earlier one.
                sides_[SideKey(k, dir)] = blocked ? Side::Closed : Side::Open;
            }
        }
}

bool AutoplayMaze::Frontier(Key k) {
    if (!fair_ || !Has(k)) return false;
    const Vec2 p = Centre(k);
    for (int dir = 0; dir < 4; ++dir) {
        const Side s = SideOf(k, dir);
        if (s == Side::Unknown || (s == Side::Open && !Has(KeyOf(p + kSteps[dir])))) return true;
    }
    return false;
}

bool AutoplayMaze::Unlooked(Key k, const AutoplaySenses& senses) {
    if (!fair_ || !Has(k) || looked_.count(k)) return false;
    const Vec2 c = Centre(k);
    int unseen = 0, all = 0;
    for (float y = -kCell / 2 + 0.5f; y < kCell / 2; y += 1)
        for (float x = -kCell / 2 + 0.5f; x < kCell / 2; x += 1, ++all)
            if (!senses.Seen(c + Vec2{x, y})) ++unseen;
    // More than a fifth unseen counts as not looked over: of 100 samples, 21 unseen do, 20 do not.
    // A cell that passes is remembered and not sampled again until Update resets.
    if (unseen * 5 > all) return true;
    looked_.insert(k);
    return false;
}

// An unknown key yields a default Vec2 that looks like a real position, so check Has first.
Vec2 AutoplayMaze::Centre(Key k) const {
    auto it = cells_.find(k);
    return it == cells_.end() ? Vec2{} : it->second;
}

// Expects two known, adjacent cells: playing fair, only the main axis of their offset picks the
// side.
bool AutoplayMaze::Open(Key a, Key b) {
    if (fair_) {
        const Vec2 d = Centre(b) - Centre(a);
        const int dir = std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? 0 : 1) : (d.y > 0 ? 2 : 3);
        return SideOf(a, dir) == Side::Open;
    }
    // Smaller key first, so both directions share one cached cast.
    const Key pair = a < b ? a * 1000003LL + b : b * 1000003LL + a;
    if (auto it = open_.find(pair); it != open_.end()) return it->second;
    QueriesHitTriggersScope scope(false);
    const bool open = !Physics2D::Linecast(Centre(a), Centre(b), walls_);
    open_[pair] = open;
    return open;
}

// Playing fair, pessimistic also passes sides not known yet; otherwise only sides seen open count.
// Either way the neighbour must itself be a known cell.
std::vector<AutoplayMaze::Key> AutoplayMaze::Neighbours(Key k, bool pessimistic) {
    std::vector<Key> r;
    if (!Has(k)) return r;
    const Vec2 p = Centre(k);
    for (int dir = 0; dir < 4; ++dir) {
        const Key n = KeyOf(p + kSteps[dir]);
        if (!Has(n)) continue;
        if (fair_ ? (pessimistic ? SideOf(k, dir) != Side::Closed : SideOf(k, dir) == Side::Open)
                  : Open(k, n))
            r.push_back(n);
    }
    return r;
}

// Breadth first, in steps. Cells at maxDepth are included but not expanded. `from` gets no parent,
// so a walk back along the tree ends there.
std::unordered_map<AutoplayMaze::Key, int> AutoplayMaze::Distances(Key from, int maxDepth,
                                                                   std::unordered_map<Key, Key>* parent) {
    std::unordered_map<Key, int> depth;
    if (!Has(from)) return depth;
    std::deque<Key> queue{from};
    depth[from] = 0;
    while (!queue.empty()) {
        const Key k = queue.front();
        queue.pop_front();
        const int d = depth[k];
        if (d >= maxDepth) continue;
        for (Key n : Neighbours(k)) {
            if (depth.count(n)) continue;
            depth[n] = d + 1;
            if (parent) (*parent)[n] = k;
            queue.push_back(n);
        }
    }
    return depth;
}

// Dijkstra from a free position rather than a cell centre, with costs in world units.
std::unordered_map<AutoplayMaze::Key, float> AutoplayMaze::DistancesFrom(Vec2 from, float maxCost,
                                                                         std::unordered_map<Key, Key>* parent,
                                                                         bool pessimistic) {
    std::unordered_map<Key, float> cost;
    using Item = std::pair<float, Key>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const Key own = KeyOf(from);
    const Vec2 base{std::round(from.x / kCell) * kCell, std::round(from.y / kCell) * kCell};
    QueriesHitTriggersScope scope(false);
    // Neighbouring centres in plain sight are seeded too, so the way need not go back through the
    // own centre. Standing 0.3 of a cell toward +x, that neighbour costs 0.7 of a cell, not 1.3.
    for (Vec2 step : {Vec2{0, 0}, kSteps[0], kSteps[1], kSteps[2], kSteps[3]}) {
        const Key k = KeyOf(base + step);
        if (!Has(k)) continue;
        const Vec2 c = cells_.at(k);
        if (Physics2D::Linecast(from, c, walls_)) continue;
        const float d = Vec2::Distance(from, c);
        if (auto it = cost.find(k); it != cost.end() && it->second <= d) continue;
        cost[k] = d;
        // The own cell can become its own parent here, so a walk back must stop at the own key and
        // not wait for a missing parent.
        if (parent) (*parent)[k] = own;
        open.push({d, k});
    }
    while (!open.empty()) {
        const auto [d, k] = open.top();
        open.pop();
        // Skips entries outdated by a cheaper way. Cells past maxCost are not expanded but stay in
        // the result, so callers may see costs above the limit.
        if (d > cost[k] || d > maxCost) continue;
        for (Key n : Neighbours(k, pessimistic)) {
            const float c = d + kCell;
            if (auto it = cost.find(n); it != cost.end() && it->second <= c) continue;
            cost[n] = c;
            if (parent) (*parent)[n] = k;
            open.push({c, n});
        }
    }
    return cost;
}

// Counts the cells reachable within depth without going back through cameFrom, which is marked
// seen but never queued. A closed branch of three cells scores 3; with a frontier at its end it
// scores 103.
int AutoplayMaze::Openness(Key cell, Key cameFrom, int depth) {
    std::unordered_map<Key, int> seen{{cell, 0}, {cameFrom, -1}};
    std::deque<Key> queue{cell};
    int count = 0;
    while (!queue.empty()) {
        const Key k = queue.front();
        queue.pop_front();
        ++count;
        if (Frontier(k)) count += kOpenEnoughFrontier;
        const int d = seen[k];
        if (d >= depth) continue;
        for (Key n : Neighbours(k))
            if (!seen.count(n)) {
                seen[n] = d + 1;
                queue.push_back(n);
            }
    }
    return count;
}

// A* with the Manhattan distance in cells, which never overestimates as each step costs 1. The
// route leaves out `from` and ends with `to`, so it is empty both when there is no way and when
// the two are equal.
std::vector<Vec2> AutoplayMaze::Route(Key from, Key to, int maxExpanded) {
    if (!Has(from) || !Has(to)) return {};
    const Vec2 goal = Centre(to);
    auto h = [&](Key k) {
        const Vec2 p = Centre(k);
        return (std::fabs(p.x - goal.x) + std::fabs(p.y - goal.y)) / kCell;
    };
    using Item = std::pair<float, Key>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    std::unordered_map<Key, float> cost{{from, 0}};
    std::unordered_map<Key, Key> back;
    open.push({h(from), from});
    for (int expanded = 0; !open.empty() && expanded < maxExpanded; ++expanded) {
        const Key k = open.top().second;
        open.pop();
        if (k == to) break;
        for (Key n : Neighbours(k)) {
            const float c = cost[k] + 1;
            if (auto it = cost.find(n); it != cost.end() && it->second <= c) continue;
            cost[n] = c;
            back[n] = k;
            open.push({c + h(n), n});
        }
    }
    // If maxExpanded ran out after `to` was reached but before it was popped, the route is still
    // returned, though it may not be the shortest.
    if (from != to && !back.count(to)) return {};
    std::vector<Vec2> route;
    for (Key k = to; k != from; k = back[k]) route.push_back(Centre(k));
    std::reverse(route.begin(), route.end());
    return route;
}

// Each cell takes two characters and two lines: its mark with the +x side, then its -y side below,
// from the highest y down. Radius 2 gives 10 lines of 10 characters. Without fair play no sides
// are recorded, so they all show as '?'.
std::vector<std::string> AutoplayMaze::Sketch(Vec2 at, int radius) const {
    std::vector<std::string> lines;
    const Vec2 base = LatticePoint(KeyOf(at));
    auto side = [&](Key k, int dir, char open) {
        switch (SideOf(k, dir)) {
            case Side::Open:
                return open;
            case Side::Closed:
                return ' ';
            default:
                return '?';
        }
    };
    for (int dy = radius; dy >= -radius; --dy) {
        std::string row, below;
        for (int dx = -radius; dx <= radius; ++dx) {
            const Key k = KeyOf(base + Vec2{float(dx) * kCell, float(dy) * kCell});
            row += dx == 0 && dy == 0 ? '@' : Has(k) ? 'o' : pending_.count(k) ? '.' : ' ';
            row += side(k, 0, '-');
            below += side(k, 3, '|');
            below += ' ';
        }
        lines.push_back(row);
        lines.push_back(below);
    }
    return lines;
}
}  // namespace game
