#include "platform/audio/Register.h"

namespace eng {
void RegisterAudioTypes() {}
std::unique_ptr<EngineModule> CreateAudioModule(const EngineConfig&) { return nullptr; }
}  // namespace eng
