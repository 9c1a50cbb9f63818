#pragma once
// Decides whether a maze that closed itself is grown again: a stuck maze of at most maxTileRestartCount
// registered tiles reloads the level scene; a larger one stays closed. One per level scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace game {

class TileRestarter : public eng::Behaviour {
public:
    int maxTileRestartCount = 1000;

    void Fields(eng::FieldVisitor& v) override;
    // Called when no open connection point is left. Logs "Restarting Tile Generation..." and reloads the
    // active scene by its build index, unless the registry holds more than maxTileRestartCount tiles.
    void RestartTileGeneration();
};

}  // namespace game
