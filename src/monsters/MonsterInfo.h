#pragma once
// A monster's identity: its name, which the chase effects and the party level match exactly, and whether it
// counts as deadly for the spawner's wait after a spawn. Killing is MonsterAttack's business, not this
// flag's.
#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class MonsterInfo : public eng::Behaviour {
public:
    std::string monsterName;
    bool isDeadly = true;

    void Fields(eng::FieldVisitor& v) override;
};

}  // namespace game
