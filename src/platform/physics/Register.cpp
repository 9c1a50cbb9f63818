#include "platform/physics/Register.h"

namespace eng {
void RegisterPhysicsTypes() {}
std::unique_ptr<EngineModule> CreatePhysicsModule(const EngineConfig&) { return nullptr; }
}  // namespace eng
