#pragma once
// Entry points of the audio module for the application: its behaviour types and its engine module.
#include <memory>

#include "platform/app/EngineConfig.h"
#include "platform/core/Module.h"

namespace eng {
void RegisterAudioTypes();
std::unique_ptr<EngineModule> CreateAudioModule(const EngineConfig& config);
}  // namespace eng
