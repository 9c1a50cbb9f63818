/*
 * Takes one entry of an id out of the cell of p, which must be the cell it was inserted under; a
 * missing entry is ignored.
 */
#include "maze/PositionHash.h"

#include <algorithm>

namespace game {

void PositionHash::Remove(int id, eng::Vec2 p) {
    auto it = cells_.find(Key(p));
    if (it == cells_.end()) return;
    auto& v = it->second;
    if (auto f = std::find(v.begin(), v.end(), id); f != v.end()) v.erase(f);
    if (v.empty()) cells_.erase(it);
}

}  // namespace game
