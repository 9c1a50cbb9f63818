// The spawner's pure decisions: the weighted pick of a template and the side pairing of group placement.
#include "maze/TileSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

// The sum skips null entries just as PickByWeight does, so the draw matches the weights that will
// be walked.
TileTemplate* TileSpawner::RandomSpawnChanceTile(const TileCollection* tileCollection) {
    float total = 0;
    if (tileCollection)
        for (const TileTemplate* t : tileCollection->tiles)
            if (t) total += t->spawnChance;
    return PickByWeight(tileCollection, eng::Random::Range(0.0f, total));
}

// With weights 1, 3 and 6 and r = 5, the first leaves 4, the second leaves 1, and the third is
// picked because 6 >= 1. If all weights are 0, r is 0 and the first non-null entry wins.
TileTemplate* TileSpawner::PickByWeight(const TileCollection* tileCollection, float r) {
    if (tileCollection)
        for (TileTemplate* t : tileCollection->tiles) {
            if (!t) continue;
            if (t->spawnChance >= r) return t;
            r -= t->spawnChance;
        }
    eng::Log::Error("Random Tile Generation Failed!");
    return nullptr;
}

TileSpawner::FittingSide TileSpawner::FittingSideFor(const TilePrefab& g, TileSide pointSide) {
    switch (pointSide) {
        case TileSide::Up:
            return {g.canConnectDown, g.positionOffsetValueDown};
        case TileSide::Right:
            return {g.canConnectLeft, g.positionOffsetValueLeft};
        case TileSide::Down:
            return {g.canConnectUp, g.positionOffsetValueUp};
        case TileSide::Left:
            return {g.canConnectRight, g.positionOffsetValueRight};
        default:
            // An unrecognised side yields fits = false and no usable offset.
            return {};
    }
}

}  // namespace game
