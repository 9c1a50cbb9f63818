#pragma once
// Every type the game's content may name: the engine's and each game folder's.
namespace game {
void RegisterAllTypes();
}  // namespace game
