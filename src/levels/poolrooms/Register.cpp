/*
 * Enters the water area class in the type registry under its content type name.
 */
#include "levels/poolrooms/Register.h"

#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterPoolroomsTypes() {
    eng::TypeRegistry::Get().Register<LVLPoolroomPoolSpeed>("LVLPoolroomPoolSpeed");
}
}  // namespace game
