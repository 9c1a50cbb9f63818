#pragma once
// The maze as the autoplay bot knows it: the centres of the placed tiles on the tile lattice (8 units), two
// neighbouring centres joined when nothing solid (walls, corners) lies on the line between them. Coarse, but
// it reaches as far as the bot has been, where the path finder's grid covers 48 units around one point. A
// fair bot knows a tile once the cone has lit its centre, and a side between two centres once it has seen the
// line between them (a wall on the part in sight closes it; all of it lit and clear opens it); sides not yet
// seen are unknown, and a tile with such a side, or open toward ground without a known tile, lies on the
// frontier of what the bot knows. An omniscient bot knows every placed tile and tests each side when asked;
// which are open is cached and forgotten now and then, since walls open and close as the maze grows.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Types.h"

namespace game {

class AutoplaySenses;
class TileDataManager;

class AutoplayMaze {
public:
    using Key = long long;
    static constexpr float kCell = 8;

    static Key KeyOf(eng::Vec2 p);

    // Takes in the tiles registered since the last call (a new registry starts over); a fair bot knows them
    // only once Observe has seen them.
    void Update(const TileDataManager& tdm, const AutoplaySenses& senses);
    // A fair bot's look at the tiles and sides that the cone lights around `me` now.
    void Observe(const AutoplaySenses& senses, eng::Vec2 me);
    void ForgetWalls() { open_.clear(); }

    bool Has(Key k) const { return cells_.count(k) != 0; }
    eng::Vec2 Centre(Key k) const;
    // The known cells joined to `k`; `pessimistic` adds those whose side is not yet known (a monster's ways).
    std::vector<Key> Neighbours(Key k, bool pessimistic = false);
    // A side not yet seen, or open toward ground without a known tile (fair bot only).
    bool Frontier(Key k);
    // More than a fifth of the tile's ground never lit: something may lie there unseen (fair bot only).
    bool Unlooked(Key k, const AutoplaySenses& senses);
    // Steps from `from` to every cell within `maxDepth` steps; `parent` (optional) gets the way back.
    std::unordered_map<Key, int> Distances(Key from, int maxDepth,
                                           std::unordered_map<Key, Key>* parent = nullptr);
    // World-unit distances from a point (not a centre) to every cell within `maxCost`: the point joins the
    // centres of its own and the neighbouring cells that it sees; `parent` (optional) gets the way back, with
    // the first cells' parent the point's own key.
    std::unordered_map<Key, float> DistancesFrom(eng::Vec2 from, float maxCost,
                                                 std::unordered_map<Key, Key>* parent = nullptr,
                                                 bool pessimistic = false);
    // The cells within `depth` steps of `cell` that can be reached without passing through `cameFrom`: small
    // in a dead-end branch (a frontier cell counts as many, since the way may go on there).
    int Openness(Key cell, Key cameFrom, int depth);
    // Lines of text around `at` (debugging): tiles known 'o', placed but unseen '.', the player's tile '@';
    // sides open '-' '|', closed ' ', unknown '?'.
    std::vector<std::string> Sketch(eng::Vec2 at, int radius) const;
    // Tile centres after `from` up to `to` (A*, at most `maxExpanded` cells looked at); empty when none is
    // known.
    std::vector<eng::Vec2> Route(Key from, Key to, int maxExpanded = 4000);

private:
    enum class Side : uint8_t { Unknown, Open, Closed };
    bool Open(Key a, Key b);
    // The side between lattice point `k` and its neighbour `dir` steps away (0 +x, 1 -x, 2 +y, 3 -y).
    Side SideOf(Key k, int dir) const;

    bool fair_ = false;
    std::unordered_map<Key, eng::Vec2> cells_;
    std::unordered_map<Key, eng::Vec2> pending_;  // placed tiles a fair bot has not seen yet
    std::unordered_map<Key, bool> open_;
    std::unordered_map<Key, Side> sides_;
    std::unordered_set<Key> looked_;  // tiles whose ground the bot has seen enough of  // lattice point key *
                                      // 2 (+1 for the side toward +y): toward +x
    const TileDataManager* registry_ = nullptr;
    size_t taken_ = 0;
    eng::LayerMask walls_;
};

}  // namespace game
