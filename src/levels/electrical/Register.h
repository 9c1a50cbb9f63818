#pragma once
// Registers the electrical station's behaviour types with the content loader; called from
// RegisterLevelsTypes().
namespace game {
void RegisterElectricalTypes();
}  // namespace game
