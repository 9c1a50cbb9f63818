#pragma once
// The sound of a growing maze: on the TileSpawner's object, next to an AudioSource whose clip is the tile
// sound, it plays that clip once (as an overlapping one-shot) for every tile the spawner announces.
#include "platform/core/Behaviour.h"

namespace game {

class TileSpawnerGraphics : public eng::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace game
