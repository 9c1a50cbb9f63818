#include "audio/Register.h"

namespace game {
void RegisterGameAudioTypes() {}
}  // namespace game
