#pragma once
// Registers the party level's behaviour types with the content loader.
namespace game {
void RegisterFunTypes();
}  // namespace game
