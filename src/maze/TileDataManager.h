#pragma once
// The level's tile registry: every tile placed so far and the open connection points where the next tile may
// be attached. One per level scene; the other behaviours find it by type at creation.
//
// The check of filled points answers "which open points lie on a registered tile's centre" from a spatial
// hash of the tiles instead of comparing every tile with every point. The result (the filled points, their
// order, duplicates when two registered tiles coincide, messages and the restart request) is exactly that of
// the plain scan, which is kept as FilledPointsLinear for tests and benchmarks. The hash follows the tiles
// without visiting them all at each check: registered tiles report their moves, and entries of `tiles`
// changed from outside are found by comparing the list with a copy.
#include <unordered_map>
#include <vector>

#include "maze/PositionHash.h"
#include "maze/TilePrefab.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/TransformWatcher.h"

namespace game {

class TileDataManager : public eng::Behaviour, private eng::TransformWatcher {
public:
    // Every registered tile, in order of registration; entries are never removed.
    std::vector<eng::Ref<TilePrefab>> tiles;
    // The open connection points, in order of registration.
    std::vector<eng::Ref<eng::SceneObject>> connectionPoints;
    // After each registration: the tile and the size of `tiles` after it was added (the first tile gives 1).
    eng::Event<TilePrefab*, int> TileAdded;

    // Not an editor field: false makes the check use the plain scan (tests, benchmarks).
    bool useIndex = true;

    void Fields(eng::FieldVisitor& v) override;

    // Appends the tile (no duplicate check) and raises TileAdded.
    void AddTile(TilePrefab* tileToAdd);
    // Appends an open point (no duplicate check, no event).
    void AddConnectionPoint(eng::SceneObject* connectionPointToAdd);
    // Drops the open points that lie on the centre of a registered tile (no wall: the tile standing there
    // continues the passage), then asks the level's TileRestarter to start over when no open point is left.
    void CheckConnectionPoints();

    // The points the check would drop, in the order it drops them: tile by tile in registration order, and
    // for each tile the points in open-list order. A point on two coinciding tiles appears twice.
    std::vector<eng::SceneObject*> FilledPointsLinear() const;
    std::vector<eng::SceneObject*> FilledPointsIndexed();

private:
    struct Indexed {
        eng::Vec2 pos;
        const eng::SceneObject* node = nullptr;  // null: nothing indexed for the entry
    };
    // A registered tile moved: it is read again at the next check.
    void TransformChanged(eng::SceneObject* node) override;
    void IndexTile(size_t i);
    void RefreshIndex();
    // The editor copy of a registry starts with an empty index.
    PositionHash index_{};
    std::vector<Indexed> indexed_;
    // The entries of `tiles` as indexed: the list is public, and a raw compare finds entries changed from
    // outside without visiting every tile.
    std::vector<eng::Ref<TilePrefab>> seen_;
    std::unordered_multimap<const eng::SceneObject*, size_t> byNode_;
    std::vector<const eng::SceneObject*> moved_;
    bool lostMoves_ = false;  // more moves than tiles were noted: every tile is read again
};

}  // namespace game
