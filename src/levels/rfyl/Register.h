#pragma once
// Registers the obstacle run's behaviour types with the content loader.
namespace game {
void RegisterRfylTypes();
}  // namespace game
