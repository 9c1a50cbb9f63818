#pragma once
// Grows the level's maze: places the first tile at the origin, then runs a task that attaches one tile per
// attempt at an open connection point. Each attempt draws a point (with a chunk streamer, only points whose
// chunk is within reach of the player's chunk), draws a template by weight from the point's own catalogue or
// the spawner's, clones it on the point with a random quarter turn, turns it a quarter per frame until one of
// its points lies on the owner's centre, opens the breakable walls towards its other points and registers it.
// Group templates take their own branch (TileSpawnerGroup.cpp). One spawner per level scene.
//
// Decisions:
// - A clone (or rotatable group) that no quarter turn fits is not turned forever: once all four orientations
//   have failed it is destroyed with an error log and growth goes on with the next attempt.
// - An ordinary tile without ordinary points is turned by its special points too (it is placed by them, and
//   afterwards they serve as its points for the reference point and the wall opening).
// - Attempts that restart at once (after a group was cloned and destroyed for want of a side) wait one frame
//   after 64 in a row, so that a catalogue of such groups cannot hang a frame.
#include <string>
#include <vector>

#include "maze/TileCollection.h"
#include "maze/TileGeometry.h"
#include "maze/TilePrefab.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Types.h"

namespace game {

class SpawnReach;
class TileDataManager;

class TileSpawner : public eng::Behaviour {
public:
    eng::Ref<TileDataManager> tm;  // found by type at creation
    eng::Ref<SpawnReach> tl;       // the streamer, found by type at creation; none when absent or disabled
    TileCollection* tileCollection = nullptr;
    float timeBtwnSpawns = 0.001f;                     // seconds of scaled time at the start of an attempt
    eng::LayerMask tileMask;                           // tile layers (group placement)
    eng::LayerMask wallMask;                           // wall layers (opening walls)
    std::vector<eng::Ref<eng::SceneObject>> validCPs;  // the points the last point was drawn from
    eng::Event<TilePrefab*> TileSpawned;
    bool canSpawnTilesEvent = false;
    // True when tiles are being placed again, false when growth stalls for want of a point within reach.
    eng::Event<bool> CanSpawnTiles;
    bool doWaitTime = true;

    // The spawn task's state across its waits.
    eng::Ref<TilePrefab> tilePrefab;
    eng::Ref<eng::SceneObject> spawnedTileReference;
    bool tileHasValidRotation = false;
    std::vector<eng::Ref<eng::SceneObject>> validConnectionPoints;
    std::vector<eng::Ref<TilePrefab>> areaTiles;
    int currentAreaTile = 0;
    eng::Ref<eng::SceneObject> spawnedGroupTileReference;
    bool groupTileHasValidRotation = false;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;

    // Places and registers the first tile at the origin (no check, no TileSpawned), then starts the task.
    void SpawnFirstTile();
    eng::Task SpawnTilesCoroutine();
    // Registers a placed tile and its points, drops filled points, raises TileSpawned and, after a stall or
    // at the first tile, CanSpawnTiles(true).
    void AddTile(TilePrefab* tile);
    // Weighted pick: r uniform in [0, total]; the first template whose weight is >= the remaining r. Logs
    // "Random Tile Generation Failed!" and returns null when nothing is picked (an empty catalogue).
    static TileTemplate* RandomSpawnChanceTile(const TileCollection* tileCollection);
    // The walk of the pick for a given draw r (r in [0, total]): ties go to the earlier template.
    static TileTemplate* PickByWeight(const TileCollection* tileCollection, float r);

    // The side pairing of group placement: attached at a point of side `pointSide`, the group uses its
    // opposite side; `fits` when that side's flag is set.
    struct FittingSide {
        bool fits = false;
        eng::Vec2 offset;
    };
    static FittingSide FittingSideFor(const TilePrefab& group, TileSide pointSide);

    static constexpr int kMaxAttemptsAtOnce = 64;

private:
    // Chooses the point to attach at; sets endTask when the task must end (no open point, no streamer).
    eng::Task ChoosePoint(eng::Ref<eng::SceneObject>& out, bool& endTask);
    eng::Task PlaceTile(eng::SceneObject* point, const TilePrefab* original);
    eng::Task PlaceGroupTile(eng::SceneObject* point, const TilePrefab* original);
    // Four failed orientations: the clone goes, with an error log.
    void DropUnfittingClone(const char* what);
    void OpenWalls(TilePrefab& tile, const std::vector<eng::Ref<eng::SceneObject>>& points);
    static int DrawQuarterTurns();
};

}  // namespace game
