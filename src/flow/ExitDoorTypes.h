#pragma once
// Registers the exit door's behaviour types (spawner, door, guide arrow) with the content loader; called from
// RegisterFlowTypes().
namespace game {
void RegisterExitDoorTypes();
}  // namespace game
