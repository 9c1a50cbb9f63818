#pragma once
// A spatial hash of planar positions by whole-unit cells, for "what stands within 0.01 of this point"
// questions (tile registry, chunks). It only narrows the search: callers test each candidate exactly. Cells
// are centred on whole numbers, where tiles and points stand, so that a question usually looks in one cell.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace game {

class PositionHash {
public:
    void Clear() { cells_.clear(); }
    void Insert(int id, eng::Vec2 p) { cells_[Key(p)].push_back(id); }
    void Remove(int id, eng::Vec2 p);
    // Calls fn(id) for every entry indexed within `radius` (much less than a cell) of p, each at most once.
    template <class F>
    void ForEachNear(eng::Vec2 p, float radius, F&& fn) const {
        int64_t x0 = Cell(p.x - radius), x1 = Cell(p.x + radius);
        int64_t y0 = Cell(p.y - radius), y1 = Cell(p.y + radius);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) {
                auto it = cells_.find(Pack(x, y));
                if (it == cells_.end()) continue;
                for (int id : it->second) fn(id);
            }
    }
    static bool SameCell(eng::Vec2 a, eng::Vec2 b) { return Key(a) == Key(b); }

private:
    static int64_t Cell(float v) { return int64_t(std::floor(v + 0.5f)); }
    static uint64_t Pack(int64_t x, int64_t y) {
        return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y));
    }
    static uint64_t Key(eng::Vec2 p) { return Pack(Cell(p.x), Cell(p.y)); }
    std::unordered_map<uint64_t, std::vector<int>> cells_;
};

}  // namespace game
