#include "levels/Register.h"

namespace game {
void RegisterLevelsTypes() {}
}  // namespace game
