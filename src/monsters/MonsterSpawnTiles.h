#pragma once
// On a monster template: the tile templates it may appear on. A placed tile qualifies when its name contains
// one of their names (with "(Clone)" removed), so "Room" admits "Room(Clone)" and "BigRoom(Clone)" alike.
#include <string>
#include <vector>

#include "maze/TilePrefab.h"
#include "platform/core/Behaviour.h"

namespace game {

class MonsterSpawnTiles : public eng::Behaviour {
public:
    std::vector<eng::Ref<TilePrefab>> possibleSpawnTiles;

    void Fields(eng::FieldVisitor& v) override;

    // The names a placed tile's name must contain one of; missing entries are left out.
    std::vector<std::string> AllowedNames() const;
    static bool NameMatches(const std::string& tileName, const std::vector<std::string>& allowed);
};

}  // namespace game
