#pragma once
// Registers the poolrooms' behaviour types (the water area) with the content loader; called from
// RegisterLevelsTypes().
namespace game {
void RegisterPoolroomsTypes();
}  // namespace game
