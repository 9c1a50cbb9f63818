#pragma once
// A level's tile catalogue: the templates that can be attached, in pick order, and the first tile. A
// connection point may carry its own catalogue (CPData), and the exit door spawner reads `tiles` as a list of
// tiles.
#include <string>
#include <vector>

#include "maze/TileTemplate.h"
#include "platform/core/Asset.h"

namespace game {

class TileCollection : public eng::Asset {
public:
    std::vector<TileTemplate*> tiles;   // order matters to the weighted pick
    TileTemplate* firstTile = nullptr;  // only its tilePrefab is used

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
};

}  // namespace game
