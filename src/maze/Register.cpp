#include "maze/Register.h"

namespace game {
void RegisterMazeTypes() {}
}  // namespace game
