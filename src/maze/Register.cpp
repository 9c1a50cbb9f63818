/*
 * Enters the maze's behaviours and assets in the engine's type registry, each under its class name
 * as a string. Behaviours go through Register, while the two asset types, the tile template and
 * the tile catalogue, go through RegisterAsset, so a new type must use the call that fits its
 * base.
 */
#include "maze/Register.h"

#include "maze/CPData.h"
#include "maze/CornerGFXCheck.h"
#include "maze/TileCollection.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "maze/TileRestarter.h"
#include "maze/TileSpawner.h"
#include "maze/TileSpawnerGraphics.h"
#include "maze/TileTemplate.h"
#include "maze/WallData.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterMazeTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<TilePrefab>("TilePrefab");
    r.Register<TileDataManager>("TileDataManager");
    r.Register<TileSpawner>("TileSpawner");
    r.Register<CPData>("CPData");
    r.Register<WallData>("WallData");
    r.Register<CornerGFXCheck>("CornerGFXCheck");
    r.Register<TileRestarter>("TileRestarter");
    r.Register<TileSpawnerGraphics>("TileSpawnerGraphics");
    r.RegisterAsset<TileTemplate>("TileTemplate");
    r.RegisterAsset<TileCollection>("TileCollection");
}
}  // namespace game
