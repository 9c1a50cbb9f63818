#include "platform/render/Register.h"

namespace eng {
void RegisterRenderTypes() {}
std::unique_ptr<EngineModule> CreateRenderModule(const EngineConfig&) { return nullptr; }
}  // namespace eng
