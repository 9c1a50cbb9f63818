#pragma once
// A spawn candidate: a placed tile and its distance to the spawn point.
#include "maze/TilePrefab.h"

namespace game {

struct TileDistance {
    TilePrefab* tile = nullptr;
    float distance = 0;

    TileDistance() = default;
    TileDistance(TilePrefab* t, float d) : tile(t), distance(d) {}
    bool operator==(const TileDistance&) const = default;
};

}  // namespace game
