#pragma once
// Clones monster templates into the running maze. Two things start spawn attempts: a timer drawn from a range
// and the chunk count the streamer announces; the first attempt that finds the spawner ready spawns on the
// placed tile nearest to a random point about a radius from the player (never one nearer to the player than
// minDistanceAwayFromPlayer). After a spawn the spawner cools down until no deadly monster is close to the
// player, then arms a new timer. At most maxNumMonsters spawned monsters exist; one more removes the oldest.
//
// An attempt with nothing to place (no template, or no tile left after the filters) gives up without cooling
// down and arms a new timer, so the next timer or chunk count tries again.
//
// LVLFunSpawner overrides the delayed-spawn task; every start of it goes through the virtual operation.
#include <string>
#include <vector>

#include "monsters/TileDistance.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace game {

class TileLoader;

class MonsterSpawner : public eng::Behaviour {
public:
    eng::Ref<TileLoader> tl;  // found by type at creation
    int chunksBeforeSpawn = 25;
    eng::FloatRange maxSpawnTimeDelay{20, 40};
    bool canReocurringlySpawn = true;  // kept with the level data; no rule reads it
    int reoccurringChunksBeforeSpawn = 25;
    eng::FloatRange reoccurringMaxSpawnTimeDelay{20, 40};
    bool hasSpawnedOnce = false;
    int maxNumMonsters = 3;
    static constexpr double kMaxMonsters = 1000;
    std::vector<eng::Ref<eng::SceneObject>> totalMonsters;     // spawned, oldest first
    std::vector<eng::Ref<eng::SceneObject>> possibleMonsters;  // templates
    eng::Ref<eng::SceneObject> player;
    eng::FloatRange spawnRadiusAwayFromPlayer{0, 0};
    float minDistanceAwayFromPlayer = 7;
    bool canSpawnMonster = true;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Waits the timer unless spawnInstantly, then makes one spawn attempt. Start it with StartDelayedSpawn.
    virtual eng::Task SpawnMonsterAfterDelayCoroutine(eng::SceneObject* monsterToSpawn, bool spawnInstantly);
    // One spawn attempt; a template outside possibleMonsters is replaced by a random one (with an error).
    void SpawnMonster(eng::SceneObject* monsterToSpawn);
    // A deadly monster is close to the player.
    bool IsMonsterChasingPlayer() const;
    // The cool-down: waits until no deadly monster is close, then re-arms the spawner and its timer.
    eng::Task RestartSystem();
    // The chunk-count listener (subscribed to tl.ChunkSpawned).
    void OnChunkSpawned(int chunkCount);

    // Candidates of step 7 to 9 of an attempt for the spawn point: every live placed tile by distance to
    // `spawnPoint` (stable), without those nearer to the player than minDistanceAwayFromPlayer.
    std::vector<TileDistance> Candidates(eng::Vec2 spawnPoint) const;
    // The spawn point for a direction on the unit circle (or zero) and the two draws rx, ry.
    eng::Vec2 SpawnPoint(eng::Vec2 direction, float rx, float ry) const;

protected:
    // Starts a delayed-spawn task through the virtual operation and remembers it, so that a chunk count can
    // stop it while it waits.
    void StartDelayedSpawn(eng::SceneObject* monsterToSpawn, bool spawnInstantly);

private:
    eng::SceneObject* ChooseTemplate(eng::SceneObject* monsterToSpawn);
    eng::TaskHandle delayedSpawn_;
    uint64_t delayedSpawnStarts_ = 0;
    bool subscribed_ = false;
    bool warnedEmpty_ = false;
};

}  // namespace game
