/*
 * Enters the path finder and path requester behaviours in the type registry under their content
 * type names.
 */
#include "platform/pathfinding/Register.h"

#include "platform/core/TypeInfo.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"

namespace eng {
void RegisterPathfindingTypes() {
    TypeRegistry::Get().Register<PathFinder>("PathFinder");
    TypeRegistry::Get().Register<PathRequester>("PathRequester");
}
}  // namespace eng
