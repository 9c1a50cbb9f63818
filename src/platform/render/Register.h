#pragma once
// Entry points of the render module for the application: its behaviour types and its engine module.
#include <memory>

#include "platform/app/EngineConfig.h"
#include "platform/core/Module.h"

namespace eng {
void RegisterRenderTypes();
std::unique_ptr<EngineModule> CreateRenderModule(const EngineConfig& config);
}  // namespace eng
