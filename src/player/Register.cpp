#include "player/Register.h"

namespace game {
void RegisterPlayerTypes() {}
}  // namespace game
