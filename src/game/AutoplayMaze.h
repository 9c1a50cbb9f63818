#pragma once
// The maze as the autoplay bot sees it: the centres of the placed tiles on the tile lattice (8 units), two
// neighbouring centres joined when nothing solid (walls, corners) lies on the line between them. Coarse, but it
// reaches as far as the maze does, where the path finder's grid covers 48 units around one point.
// Which pairs are open is cached and forgotten now and then, since walls open and close as the maze grows.
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Types.h"

namespace game {

class TileDataManager;

class AutoplayMaze {
public:
    using Key = long long;
    static constexpr float kCell = 8;

    static Key KeyOf(eng::Vec2 p);

    // Takes in the tiles registered since the last call (a new registry starts over).
    void Update(const TileDataManager& tdm);
    void ForgetWalls() { open_.clear(); }

    bool Has(Key k) const { return cells_.count(k) != 0; }
    eng::Vec2 Centre(Key k) const;
    std::vector<Key> Neighbours(Key k);
    // Steps from `from` to every cell within `maxDepth` steps; `parent` (optional) gets the way back.
    std::unordered_map<Key, int> Distances(Key from, int maxDepth, std::unordered_map<Key, Key>* parent = nullptr);
    // World-unit distances from a point (not a centre) to every cell within `maxCost`: the point joins the
    // centres of its own and the neighbouring cells that it sees; `parent` (optional) gets the way back, with the
    // first cells' parent the point's own key.
    std::unordered_map<Key, float> DistancesFrom(eng::Vec2 from, float maxCost,
                                                 std::unordered_map<Key, Key>* parent = nullptr);
    // The cells within `depth` steps of `cell` that can be reached without passing through `cameFrom`: small
    // in a dead-end branch.
    int Openness(Key cell, Key cameFrom, int depth);
    // Tile centres after `from` up to `to` (A*, at most `maxExpanded` cells looked at); empty when none is known.
    std::vector<eng::Vec2> Route(Key from, Key to, int maxExpanded = 4000);

private:
    bool Open(Key a, Key b);

    std::unordered_map<Key, eng::Vec2> cells_;
    std::unordered_map<Key, bool> open_;
    const TileDataManager* registry_ = nullptr;
    size_t taken_ = 0;
    eng::LayerMask walls_;
};

}  // namespace game
