#pragma once
// Registers the behaviour types of the pathfinding module.
namespace eng {
void RegisterPathfindingTypes();
}  // namespace eng
