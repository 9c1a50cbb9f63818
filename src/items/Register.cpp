#include "items/Register.h"

namespace game {
void RegisterItemsTypes() {}
}  // namespace game
