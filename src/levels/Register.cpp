#include "levels/Register.h"

#include "levels/electrical/ElectricalTypes.h"
#include "levels/fun/FunTypes.h"
#include "levels/poolrooms/LVLPoolroomPoolSpeed.h"
#include "levels/rfyl/RfylTypes.h"
#include "levels/theend/TheEndTypes.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterLevelsTypes() {
    RegisterFunTypes();
    RegisterRfylTypes();
    RegisterElectricalTypes();
    RegisterTheEndTypes();
    auto& r = eng::TypeRegistry::Get();
    r.Register<LVLPoolroomPoolSpeed>("LVLPoolroomPoolSpeed");
}
}  // namespace game
