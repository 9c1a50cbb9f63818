#include "levels/Register.h"

#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterLevelsTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<LVLPoolroomPoolSpeed>("LVLPoolroomPoolSpeed");
}
}  // namespace game
