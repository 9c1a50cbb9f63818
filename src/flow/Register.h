#pragma once
// Registers the behaviour and data asset types of this folder with the content loader.
namespace game {
void RegisterFlowTypes();
}  // namespace game
