#pragma once
// Registers The End's behaviour types and the computer menu's UI methods with the content loader; called from
// RegisterLevelsTypes().
namespace game {
void RegisterTheEndTypes();
}  // namespace game
