#include "game/Autoplay.h"

#include "platform/core/World.h"

namespace game {
void AttachAutoplay(eng::World&) {}
}  // namespace game
