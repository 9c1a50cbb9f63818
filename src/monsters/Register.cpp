#include "monsters/Register.h"

namespace game {
void RegisterMonstersTypes() {}
}  // namespace game
