#pragma once
// The bot of --autoplay: steers the on-screen joystick through the game as a player would.
namespace eng {
class World;
}
namespace game {
// Called after every single-mode scene load while autoplay is on.
void AttachAutoplay(eng::World& world);
}  // namespace game
