/*
 * Registers the gate behaviour under the type name by which level content refers to it.
 */
#include "levels/electrical/Register.h"

#include "levels/electrical/LVLElectricalStationGate.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterElectricalTypes() {
    eng::TypeRegistry::Get().Register<LVLElectricalStationGate>("LVLElectricalStationGate");
}
}  // namespace game
