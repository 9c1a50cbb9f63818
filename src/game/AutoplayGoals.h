#pragma once
// The bot's goals for the levels that end otherwise than by a door: The End (read the four notes, walk to the
// computer, open it with E, type the code the notes spell, submit it, run the program) and the ending scene
// (walk into its trigger).
namespace eng {
class World;
}

namespace game {
// Registers the goals once with AutoplayBot::AddGoal.
void RegisterAutoplayLevelGoals();
// The walker presses Restart in the ending menu this many more times (play-throughs after the first).
void SetAutoplayRestarts(int n);
// Puts the walker that plays scenes without a maze into the active scene.
void AttachAutoplayWalker(eng::World& world);
}  // namespace game
