#pragma once
// Watches the spot an open connection point leads to. From one second after it is enabled, every 0.2 s it
// tests the box around the point; as soon as a tile overlaps it, the point leaves the open list and its tile,
// usually leaving a wall across its tile's opening, and destroys itself. A point may also carry its own tile
// catalogue, which the spawner uses for tiles attached there (when this behaviour is enabled and active and
// the catalogue is set).
#include "maze/BC2DCollection.h"
#include "maze/TileCollection.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Types.h"

namespace game {

class TileDataManager;
class TilePrefab;

class CPData : public eng::Behaviour {
public:
    eng::Ref<TileDataManager> tm;         // found by type at creation
    eng::Ref<TilePrefab> thisTilePrefab;  // the owning tile, found at creation
    TileCollection* tileCollection = nullptr;
    eng::LayerMask tileMask;
    eng::Vec2 boxSize{8, 8};
    eng::Ref<eng::SceneObject> wallPrefab;  // the wall template cloned on closing
    BC2DCollection collidersCheck;          // tiles found by the latest check

    // Wall position as a fraction of the point's offset from its tile: just inside the tile's edge.
    static constexpr float kWallInset = 0.4941404f;
    // From this many overlapping tiles on, a point among area tiles of a big room closes without a wall.
    static constexpr size_t kRoomTileCount = 64;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;

    eng::Task CheckIfCPIsIllegal();
    // Takes the point out of the open list and its tile's special points, optionally builds the wall, and
    // destroys the point's object.
    void DestroyCP(bool buildWall);
    // Clones wallPrefab under the point's parent at kWallInset of the point's local offset, turned 90 degrees
    // when the offset is horizontal.
    void BuildWall();

    // A point that nothing lists (not open, not its tile's) may be folded far away: its test starts afresh
    // whenever it is enabled anyway.
    bool Foldable(const eng::Behaviour& source) const override;
    void SaveFolded(eng::FoldWriter& w) const override;
    void RestoreFolded(eng::FoldReader& r) override;

private:
    // The last test that found no tile: while nothing comes into the box, the same test finds none again.
    struct Look {
        eng::Vec2 at, size;
        eng::LayerMask mask;
        bool triggers = false;
        uint64_t stamp = 0;
        bool done = false;
        bool operator==(const Look&) const = default;
    };
    Look emptyLook_{};
};

}  // namespace game
