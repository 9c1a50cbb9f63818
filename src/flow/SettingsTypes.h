#pragma once
// Registers the types of the player's settings (the settings panel, the best-time label) and the panel's methods
// with the content loader; called from RegisterFlowTypes().
namespace game {
void RegisterSettingsTypes();
}  // namespace game
