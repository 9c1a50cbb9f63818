#pragma once
// Internal to src/platform/physics: the fixtures of Box2D's broad phase filed again in square cells, for the
// queries. Box2D's tree wears as the maze streams in and out (after a few thousand tiles came and went it
// casts rays at half the speed of a fresh tree holding the same fixtures); a grid costs the same however many
// came before. Each cell also keeps the time a fixture was last filed or moved in it, so that a caller can
// tell that nothing came into a region since it last looked. Fixtures too large for kMaxCells cells are kept
// aside and looked at by every query.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class QueryGrid {
public:
    // Cells are centred on multiples of the edge, like the maze's tiles.
    static constexpr float kCell = 8;
    // Queries that would visit more cells use the Box2D tree instead.
    static constexpr int kMaxCells = 256;

    // Files every child of the fixtures under the cells its bounds touch. Returns the handle of the chain of
    // entries made (0 for none), which the calls below take.
    // `tag` is handed back by QueryTagged.
    uint32_t Insert(const std::vector<b2Fixture*>& fixtures, uint32_t tag = 0);
    void Remove(uint32_t chain);
    // Reads the children's bounds again (their body moved).
    void Update(uint32_t chain);

    // Calls fn(proxy) once for each filed child whose bounds may touch `box`. False (and no calls) when the
    // box spans more than `maxCells` cells.
    template <class F>
    bool Query(const b2AABB& box, F&& fn, int maxCells = kMaxCells) {
        return Visit(box, maxCells, [&](Item& it) { fn(it.proxy); });
    }
    // The same as fn(tag, tight bounds), reading nothing of the fixtures.
    template <class F>
    bool QueryTagged(const b2AABB& box, F&& fn, int maxCells = kMaxCells) {
        return Visit(box, maxCells, [&](Item& it) { fn(it.tag, it.proxy.aabb); });
    }
    // Calls cb.RayCastCallback(input, proxy) for each filed child the segment may cross, in about the order
    // they lie along it, as b2DynamicTree::RayCast does: a return value of 0 ends the cast, a positive one
    // clips it, a negative one goes on. False (and no calls) when the segment spans more than kMaxCells
    // cells.
    template <class C>
    bool RayCast(C& cb, const b2RayCastInput& input);

    // The last time a fixture was filed or moved in a cell that `box` touches (a clock that only grows; 0
    // when none ever was), or a new time for a box of more than kMaxCells cells.
    uint64_t LastChange(const b2AABB& box);
    // Whether `box` spans at most `maxCells` cells.
    static bool Small(const b2AABB& box, int maxCells = kMaxCells);

    // Calls fn once, after the next time a fixture is filed or moved in a cell that `area` touches. Returns
    // the watch's id (never 0), or 0 without watching for an area of more than kMaxCells cells.
    uint64_t Watch(const b2AABB& area, std::function<void()> fn);
    void Unwatch(uint64_t id);

private:
    struct Item {
        b2FixtureProxy proxy{};  // tight bounds as Box2D made them; proxyId unused
        uint64_t seen = 0;       // the query that last visited it
        uint32_t next = 0;       // the next entry of its chain (id + 1; 0: none)
        uint32_t tag = 0;        // as filed
        bool live = false;
        bool large = false;  // in large_, not in cells
    };
    // Shapes are filed a little larger than their bounds: a cast or query along a cell edge or through a cell
    // corner then meets every shape that touches it in the cell it visits.
    static constexpr float kFileMargin = 0.02f;
    static b2AABB Filed(const Item& it) {
        b2AABB b;
        b.lowerBound = it.proxy.aabb.lowerBound - b2Vec2(kFileMargin, kFileMargin);
        b.upperBound = it.proxy.aabb.upperBound + b2Vec2(kFileMargin, kFileMargin);
        return b;
    }
    struct Large {
        uint32_t id;
        uint64_t entered;  // when it was last filed or moved
    };
    struct Cell {
        std::vector<uint32_t> items;
        std::vector<uint32_t> watchers;
        uint64_t lastEntry = 0;
    };
    struct Watcher {
        std::function<void()> fn;
        b2AABB area{};
        uint64_t id = 0;  // 0: free
    };
    struct Slot {
        uint64_t key = 0;
        uint32_t cell = 0;  // index into cells_ plus one; 0: empty
    };
    template <class F>
    void ForEachCell(const b2AABB& box, F&& fn) {
        const int x0 = Coord(box.lowerBound.x), x1 = Coord(box.upperBound.x);
        const int y0 = Coord(box.lowerBound.y), y1 = Coord(box.upperBound.y);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) fn(x, y);
    }
    void Fire(std::vector<uint32_t>& fired);
    static int Coord(float v) { return int(std::floor(v / kCell + 0.5f)); }
    void SetBounds(Item& it);
    void AddToCells(uint32_t id, uint64_t now);
    void RemoveFromCells(uint32_t id);
    static uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    // Open addressing on the packed cell coordinates (cells are never removed): a cast asks for several
    // cells.
    const Cell* Find(int x, int y) const {
        if (slots_.empty()) return nullptr;
        const uint64_t key = Key(x, y);
        for (size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.cell == 0) return nullptr;
            if (s.key == key) return &cells_[s.cell - 1];
        }
    }
    Cell& FindOrAdd(int x, int y);
    static size_t Hash(uint64_t k) {  // both coordinates reach the low bits
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return size_t(k);
    }
    static bool Touches(const b2AABB& a, const b2AABB& b) {
        return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
               a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
    }

    // Calls fn(item) once for each item whose filed bounds touch `box`, unless the box spans more than
    // `maxCells` cells.
    template <class F>
    bool Visit(const b2AABB& box, int maxCells, F&& fn);
    // Calls fn(item) for the large items whose filed bounds touch `box`, each once in the query `q`.
    template <class F>
    void ForEachLarge(const b2AABB& box, uint64_t q, F&& fn) {
        for (const Large& l : large_) {
            Item& it = items_[l.id];
            if (it.seen == q) continue;
            it.seen = q;
            if (Touches(Filed(it), box)) fn(it);
        }
    }

    std::vector<Item> items_;
    std::vector<uint32_t> free_;
    std::vector<Large> large_;
    std::vector<Cell> cells_;
    std::vector<Slot> slots_;
    std::vector<Watcher> watchers_;
    std::vector<uint32_t> freeWatchers_;
    uint64_t clock_ = 0;
    uint64_t query_ = 0;
};

template <class F>
bool QueryGrid::Visit(const b2AABB& box, int maxCells, F&& fn) {
    if (!Small(box, maxCells)) return false;
    const uint64_t q = ++query_;
    const int x0 = Coord(box.lowerBound.x), x1 = Coord(box.upperBound.x);
    const int y0 = Coord(box.lowerBound.y), y1 = Coord(box.upperBound.y);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const Cell* cell = Find(x, y);
            if (!cell) continue;
            for (uint32_t id : cell->items) {
                Item& it = items_[id];
                if (it.seen == q) continue;
                it.seen = q;
                if (Touches(Filed(it), box)) fn(it);
            }
        }
    ForEachLarge(box, q, fn);
    return true;
}

template <class C>
bool QueryGrid::RayCast(C& cb, const b2RayCastInput& input) {
    const b2Vec2 p1 = input.p1, p2 = input.p2;
    float maxFraction = input.maxFraction;
    {
        b2Vec2 end = p1 + maxFraction * (p2 - p1);
        b2AABB span;
        span.lowerBound = b2Min(p1, end);
        span.upperBound = b2Max(p1, end);
        if (!Small(span)) return false;
    }
    const uint64_t q = ++query_;
    b2Vec2 r = p2 - p1;
    const float length = r.Normalize();
    const b2Vec2 v = b2Cross(1.0f, r);
    const b2Vec2 absV = b2Abs(v);
    const b2Vec2 d = p2 - p1;
    // Cells in the order the segment enters them (a grid walk), each item tested once.
    int cx = Coord(p1.x), cy = Coord(p1.y);
    const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0), stepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
    auto boundary = [](int c, int step) { return (float(c) + 0.5f * float(step)) * kCell; };
    // Fractions of d at which the walk crosses the next vertical and horizontal cell boundaries.
    float tx = stepX ? (boundary(cx, stepX) - p1.x) / d.x : INFINITY;
    float ty = stepY ? (boundary(cy, stepY) - p1.y) / d.y : INFINITY;
    const float dtx = stepX ? kCell / std::fabs(d.x) : INFINITY,
                dty = stepY ? kCell / std::fabs(d.y) : INFINITY;
    // A hit found in one cell may lie a little way into the next (shapes are filed with a margin).
    const float margin = length > 0 ? 0.05f / length : 0;
    b2AABB segment;
    auto clip = [&] {
        b2Vec2 end = p1 + maxFraction * d;
        segment.lowerBound = b2Min(p1, end);
        segment.upperBound = b2Max(p1, end);
    };
    clip();
    // The leaf test of b2DynamicTree::RayCast; false when the cast is over.
    auto visit = [&](Item& it) {
        const b2AABB filed = Filed(it);
        if (!Touches(filed, segment)) return true;
        b2Vec2 c = filed.GetCenter(), h = filed.GetExtents();
        if (b2Abs(b2Dot(v, p1 - c)) - b2Dot(absV, h) > 0.0f) return true;
        b2RayCastInput sub;
        sub.p1 = p1;
        sub.p2 = p2;
        sub.maxFraction = maxFraction;
        float value = cb.RayCastCallback(sub, it.proxy);
        if (value == 0.0f) return false;
        if (value > 0.0f) {
            maxFraction = value;
            clip();
        }
        return true;
    };
    bool going = true;
    ForEachLarge(segment, q, [&](Item& it) { going = going && visit(it); });
    for (int guard = 0; going && guard <= 2 * kMaxCells; ++guard) {
        if (const Cell* cell = Find(cx, cy))
            for (uint32_t id : cell->items) {
                Item& it = items_[id];
                if (it.seen == q) continue;
                it.seen = q;
                if (!visit(it)) return true;
            }
        const float next = std::min(tx, ty);
        if (next > maxFraction + margin) break;
        if (tx <= ty) {
            cx += stepX;
            tx += dtx;
        } else {
            cy += stepY;
            ty += dty;
        }
    }
    return true;
}

}  // namespace eng
