#include "flow/Register.h"

namespace game {
void RegisterFlowTypes() {}
}  // namespace game
