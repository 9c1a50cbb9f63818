#include "levels/fun/LVLFunSpawner.h"

namespace game {

void LVLFunSpawner::Fields(eng::FieldVisitor& v) {
    MonsterSpawner::Fields(v);
    v("initialEnemyOrder", initialEnemyOrder);
    v("partyPooperSpawnDelay", partyPooperSpawnDelay);
    v("currentIteration", currentIteration);
}

std::string LVLFunSpawner::Validate() const {
    if (std::string base = MonsterSpawner::Validate(); !base.empty()) return base;
    if (initialEnemyOrder.size() < 2)
        return "initialEnemyOrder: needs two entries (the order uses entries 0 and 1)";
    if (partyPooperSpawnDelay < 0) return "partyPooperSpawnDelay: must not be negative";
    return {};
}

int LVLFunSpawner::OrderIndex(int iteration) {
    if (iteration <= 0) return 0;
    if (iteration == 1) return 1;
    return (iteration - 1) % 2;
}

void LVLFunSpawner::StartBaseSpawn(int entry, bool spawnInstantly) {
    StopCoroutine(baseSpawn_);
    baseSpawn_ = {};
    // An attempt with nothing to place re-arms the spawner from inside the task started here: the nested
    // start is the one left waiting, so it must not be overwritten by this outer one.
    const uint64_t start = ++baseStarts_;
    eng::SceneObject* tmpl =
        size_t(entry) < initialEnemyOrder.size() ? initialEnemyOrder[size_t(entry)].Get() : nullptr;
    const eng::TaskHandle h =
        StartCoroutine(MonsterSpawner::SpawnMonsterAfterDelayCoroutine(tmpl, spawnInstantly));
    if (start == baseStarts_) baseSpawn_ = h;
}

eng::Task LVLFunSpawner::SpawnMonsterAfterDelayCoroutine(eng::SceneObject*, bool spawnInstantly) {
    if (currentIteration <= 0) {
        co_await eng::WaitForSeconds(partyPooperSpawnDelay);
        StartBaseSpawn(0, true);
    } else {
        StartBaseSpawn(OrderIndex(currentIteration), spawnInstantly);
    }
    ++currentIteration;
}

}  // namespace game
