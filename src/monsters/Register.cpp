/*
 * Enters the monster components and the stats asset in the shared type registry under text names.
 * The strings are independent of the C++ names, so renaming a class does not change its registered
 * name.
 */
#include "monsters/Register.h"

#include "monsters/DeathManager.h"
#include "monsters/JumpscareManager.h"
#include "monsters/MonsterAttack.h"
#include "monsters/MonsterChaseGFX.h"
#include "monsters/MonsterClose.h"
#include "monsters/MonsterGraphics.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterSpawnTiles.h"
#include "monsters/MonsterSpawner.h"
#include "monsters/MonsterStats.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterMonstersTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<MonsterSpawner>("MonsterSpawner");
    r.Register<MonsterSpawnTiles>("MonsterSpawnTiles");
    r.Register<MonsterMovement>("MonsterMovement");
    r.Register<MonsterClose>("MonsterClose");
    r.Register<MonsterChaseGFX>("MonsterChaseGFX");
    r.Register<MonsterGraphics>("MonsterGraphics");
    r.Register<MonsterInfo>("MonsterInfo");
    r.Register<MonsterAttack>("MonsterAttack");
    r.Register<DeathManager>("DeathManager");
    r.Register<JumpscareManager>("JumpscareManager");
    // MonsterStats derives from Asset rather than Behaviour, so it goes through the asset
    // registration instead of the component one.
    r.RegisterAsset<MonsterStats>("MonsterStats");
}
}  // namespace game
