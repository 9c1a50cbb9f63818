/*
 * Ties each exit-door behaviour class to its content type name; content must use exactly these
 * strings to create them.
 */
#include "flow/ExitDoorTypes.h"

#include "flow/ExitDoor.h"
#include "flow/ExitDoorArrow.h"
#include "flow/ExitDoorSpawner.h"
#include "platform/core/TypeInfo.h"

namespace game {

void RegisterExitDoorTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<ExitDoorSpawner>("ExitDoorSpawner");
    r.Register<ExitDoor>("ExitDoor");
    r.Register<ExitDoorArrow>("ExitDoorArrow");
}

}  // namespace game
