#include "platform/input/Register.h"

namespace eng {
void RegisterInputTypes() {}
std::unique_ptr<EngineModule> CreateInputModule(const EngineConfig&) { return nullptr; }
}  // namespace eng
