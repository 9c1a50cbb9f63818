/*
 * Enters the party level's behaviour classes in the shared type registry, each under its own name.
 */
#include "levels/fun/Register.h"

#include "levels/fun/LVLFunSpawner.h"
#include "levels/fun/LVLFunWallColor.h"
#include "levels/fun/PartypooperAttack.h"
#include "levels/fun/PartypooperInstructionsText.h"
#include "levels/fun/PartypooperMovement.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterFunTypes() {
    // The strings are the content type names, so renaming a class must not change its string.
    auto& r = eng::TypeRegistry::Get();
    r.Register<LVLFunSpawner>("LVLFunSpawner");
    r.Register<PartypooperMovement>("PartypooperMovement");
    r.Register<PartypooperAttack>("PartypooperAttack");
    r.Register<PartypooperInstructionsText>("PartypooperInstructionsText");
    r.Register<LVLFunWallColor>("LVLFunWallColor");
}
}  // namespace game
