#pragma once
// The party level's monster spawner: the base spawner's rules (timer, chunk counts, cool-down, limit) with a
// fixed order of templates instead of a random draw. Every run of the delayed-spawn task takes the next entry
// of initialEnemyOrder, 0, 1, 1, 0, 1, 0, ..., and starts the base version of the task with it; the first run
// waits partyPooperSpawnDelay and spawns at once. A run uses up its entry even when the spawner is cooling
// down.
//
// The base task that a run starts is remembered: the next run stops it if it is still waiting, so that a
// chunk count replaces a waiting timer here as it does in the base spawner.
#include <vector>

#include "monsters/MonsterSpawner.h"

namespace game {

class LVLFunSpawner : public MonsterSpawner {
public:
    std::vector<eng::Ref<eng::SceneObject>> initialEnemyOrder;  // templates; entries 0 and 1 are used
    float partyPooperSpawnDelay = 0;  // seconds of scaled time before the first spawn
    int currentIteration = 0;         // completed runs of the task

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;

    // `monsterToSpawn` is ignored: the order decides.
    eng::Task SpawnMonsterAfterDelayCoroutine(eng::SceneObject* monsterToSpawn, bool spawnInstantly) override;

    // The entry of initialEnemyOrder that the run with this many completed runs before it uses.
    static int OrderIndex(int iteration);

private:
    void StartBaseSpawn(int entry, bool spawnInstantly);
    eng::TaskHandle baseSpawn_;
    uint64_t baseStarts_ = 0;
};

}  // namespace game
