/*
 * Registers the monster's name and deadly flag as fields, after the base behaviour's own.
 */
#include "monsters/MonsterInfo.h"

#include "platform/core/Fields.h"

namespace game {

void MonsterInfo::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("monsterName", monsterName);
    v("isDeadly", isDeadly);
}

}  // namespace game
