#pragma once
// The monsters of the running world, for code that looks at every monster every frame: the same list as
// FindObjectsOfType<MonsterMovement>() (active objects of the loaded scenes, in its order), without walking
// every object of the level. A monster joins when it awakes.
#include <vector>

namespace game {

class MonsterMovement;

void EnrolMonster(MonsterMovement* monster);
std::vector<MonsterMovement*> ActiveMonsters();

}  // namespace game
