#pragma once
// Places the level's one exit door while the maze grows. It listens to the tile registry: the first added
// tile that brings the count to `tilesUntilDoorSpawns` or above gets the door (with `spawnOnCertainTiles`,
// the first such tile whose name contains the name of one of `possibleTiles`' templates). The door is a root
// object of the level, so chunk streaming never hides it. ExitDoorSpawned announces it, then the spawner
// switches itself off.
//
// Content type "ExitDoorSpawner": `exitDoor` (the door template), `tilesUntilDoorSpawns` (default 960),
// `spawnOnCertainTiles` (default false), `possibleTiles` (a TileCollection; only its `tiles` are read).
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace game {

class TileCollection;
class TileDataManager;
class TilePrefab;

class ExitDoorSpawner : public eng::Behaviour {
public:
    eng::Ref<TileDataManager> tdm;  // found by type at creation
    eng::Ref<eng::SceneObject> exitDoor;
    float tilesUntilDoorSpawns = 960;
    bool spawnOnCertainTiles = false;
    TileCollection* possibleTiles = nullptr;
    // Raised once, right after the door was cloned, inside the tile announcement that placed it.
    eng::Event<eng::SceneObject*> ExitDoorSpawned;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;

    // The registry's TileAdded listener: `count` is the number of registered tiles after the addition.
    void OnTileAdded(TilePrefab* tile, int count);
    // Clones the door at the tile's position and rotation (no parent), announces it and disables the spawner.
    void SpawnDoor(TilePrefab* tile);
    // The door placed by this spawner, or null.
    eng::SceneObject* SpawnedDoor() const { return spawned_.Get(); }

private:
    eng::Ref<eng::SceneObject> spawned_;
};

}  // namespace game
