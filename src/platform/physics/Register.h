#pragma once
// Entry points of the physics module for the application: its behaviour types and its engine module.
#include <memory>

#include "platform/app/EngineConfig.h"
#include "platform/core/Module.h"

namespace eng {
void RegisterPhysicsTypes();
std::unique_ptr<EngineModule> CreatePhysicsModule(const EngineConfig& config);
}  // namespace eng
