#include "platform/pathfinding/Register.h"

namespace eng {
void RegisterPathfindingTypes() {}
}  // namespace eng
