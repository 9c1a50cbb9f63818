#include "streaming/Register.h"

namespace game {
void RegisterStreamingTypes() {}
}  // namespace game
