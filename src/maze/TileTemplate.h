#pragma once
// One entry of a tile catalogue: a tile template and its weight in the weighted pick.
#include "maze/TilePrefab.h"
#include "platform/core/Asset.h"

namespace game {

class TileTemplate : public eng::Asset {
public:
    eng::Ref<TilePrefab> tilePrefab;  // root behaviour of the template
    // Weights far above this swamp the others in the float sum of the catalogue's draw.
    static constexpr double kMaxSpawnChance = 1e6;
    float spawnChance = 0;  // relative weight, in [0, kMaxSpawnChance]

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
};

}  // namespace game
