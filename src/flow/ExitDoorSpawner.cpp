/*
 * Waits for the maze to grow large enough, then clones the exit door onto the tile just added.
 * Awake finds the tile registry and OnEnable subscribes to it, so Awake has to run first. Each
 * announcement goes through OnTileAdded, which filters by count and, if asked, by tile name before
 * calling SpawnDoor. The enabled state doubles as the mark that the work is finished.
 */
#include "flow/ExitDoorSpawner.h"

#include "maze/TileCollection.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

void ExitDoorSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("tdm", tdm);
    v("exitDoor", exitDoor);
    v("tilesUntilDoorSpawns", tilesUntilDoorSpawns, NonNegative());
    v("spawnOnCertainTiles", spawnOnCertainTiles);
    v("possibleTiles", possibleTiles);
}

std::string ExitDoorSpawner::Validate() const {
    if (spawnOnCertainTiles && !possibleTiles)
        return "possibleTiles: must be set when spawnOnCertainTiles is on";
    return {};
}

void ExitDoorSpawner::Awake() {
    tdm = FindObjectOfType<TileDataManager>();
    if (!tdm)
        Log::Error("ExitDoorSpawner: no TileDataManager in the loaded scenes, the level gets no door", this);
}

void ExitDoorSpawner::OnEnable() {
    // Never unsubscribed: once the spawner is off the handler ignores every announcement.
    if (tdm)
        tdm->TileAdded.Subscribe([this](TilePrefab* tile, int count) { OnTileAdded(tile, count); }, this);
}

void ExitDoorSpawner::OnTileAdded(TilePrefab* tile, int count) {
    if (!enabled() || !tile) return;
    // With the default of 960, a count of 959 is ignored and 960 passes. In certain-tiles mode
    // each later tile is tested too, until one matches.
    if (tilesUntilDoorSpawns > float(count)) return;
    if (!spawnOnCertainTiles) {
        SpawnDoor(tile);
        return;
    }
    if (!possibleTiles) return;
    const std::string& name = tile->gameObject()->name;
    for (const TileTemplate* t : possibleTiles->tiles) {
        if (!t || !t->tilePrefab) continue;
        // Clones carry their template's name, so a substring test recognises them (and any longer name).
        if (name.find(t->tilePrefab->gameObject()->name) != std::string::npos) {
            SpawnDoor(tile);
            return;
        }
    }
}

void ExitDoorSpawner::SpawnDoor(TilePrefab* tile) {
    if (!exitDoor) {
        Log::Error("ExitDoorSpawner: exitDoor is not set, the level gets no door", this);
        // Switching off here keeps the error from being logged again for each further tile.
        SetEnabled(false);
        return;
    }
    SceneObject* node = tile->gameObject();
    SceneObject* door =
        World::Current()->Instantiate(exitDoor.Get(), node->position(), node->eulerAngles(), nullptr);
    // Stored before the announcement, so a listener that calls SpawnedDoor() already gets the new
    // door.
    spawned_ = door;
    RunReport::Get().SetSceneValue("doorAtTile", tdm ? int(tdm->tiles.size()) : 0);
    if (ExitDoorSpawned.ListenerCount() > 0) ExitDoorSpawned.Invoke(door);
    SetEnabled(false);
}

}  // namespace game
