#pragma once
// Entry points of the input module for the application: its behaviour types and its engine module.
#include <memory>

#include "platform/app/EngineConfig.h"
#include "platform/core/Module.h"

namespace eng {
void RegisterInputTypes();
std::unique_ptr<EngineModule> CreateInputModule(const EngineConfig& config);
}  // namespace eng
