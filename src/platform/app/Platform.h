#pragma once
// Registers every engine behaviour type and installs the engine modules (input, physics, render, audio) in a
// world, in the order the frame calls them.
#include "platform/app/EngineConfig.h"
#include "platform/core/World.h"

namespace eng {
void RegisterPlatformTypes();
void InstallPlatformModules(World& world, const EngineConfig& config);
}  // namespace eng
