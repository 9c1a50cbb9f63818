#pragma once
// Marks a wall of a tile: whether the generator may break it, and a dead-end check that, every second from
// one second after start, removes the breakable walls on the line between the wall's tile and the tile that
// tile was attached to (which reopens a passage that a closing walled up).
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace game {

class TilePrefab;

class WallData : public eng::Behaviour {
public:
    eng::Ref<TilePrefab> wallParentTile;  // the wall's tile, found at creation
    bool isBreakable = true;
    bool checkForDeadEnd = true;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void CheckForDeadEnd();
};

}  // namespace game
