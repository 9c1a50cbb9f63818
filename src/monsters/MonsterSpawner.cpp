/*
 * Runs spawn attempts as a cycle: a timer or chunk count leads to SpawnMonster, which picks a
 * point, ranks tiles, picks a template and clones it. A success closes the canSpawnMonster gate
 * until RestartSystem reopens it and arms the next timer; a failed attempt leaves the gate open
 * and arms a timer itself. delayedSpawn_ holds the waiting timer, so a chunk count can replace it
 * instead of adding a second one.
 */
#include "monsters/MonsterSpawner.h"

#include <algorithm>
#include <cmath>

#include "maze/TileDataManager.h"
#include "monsters/MonsterClose.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterSpawnTiles.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "player/PlayerMovement.h"
#include "streaming/TileLoader.h"

namespace game {

using eng::SceneObject;
using eng::Vec2;

namespace {
// A point drawn uniformly inside the unit disc.
Vec2 InsideUnitCircle() {
    // Area grows with the square of the radius, so the root keeps the draw even: 0.25 becomes
    // radius 0.5, which encloses a quarter of the disc.
    const float r = std::sqrt(eng::Random::Value());
    const float a = eng::Random::Range(0.0f, 2.0f * eng::math::kPi);
    return {r * eng::math::Cos(a), r * eng::math::Sin(a)};
}
// Zero counts as positive, so a coordinate on an axis still gets shifted by SpawnPoint.
float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}
}  // namespace

void MonsterSpawner::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tl", tl);
    v("chunksBeforeSpawn", chunksBeforeSpawn);
    v("maxSpawnTimeDelay", maxSpawnTimeDelay);
    v("canReocurringlySpawn", canReocurringlySpawn);
    v("reoccurringChunksBeforeSpawn", reoccurringChunksBeforeSpawn);
    v("reoccurringMaxSpawnTimeDelay", reoccurringMaxSpawnTimeDelay);
    v("hasSpawnedOnce", hasSpawnedOnce);
    v("maxNumMonsters", maxNumMonsters, eng::NonNegative(kMaxMonsters));
    v("totalMonsters", totalMonsters);
    v("possibleMonsters", possibleMonsters);
    v("player", player);
    v("spawnRadiusAwayFromPlayer", spawnRadiusAwayFromPlayer);
    v("minDistanceAwayFromPlayer", minDistanceAwayFromPlayer, eng::NonNegative());
    v("canSpawnMonster", canSpawnMonster);
}

// The two chunk counts serve as divisors in OnChunkSpawned, and ordered ranges keep the random
// draws and the band in SpawnMonster from running backwards.
std::string MonsterSpawner::Validate() const {
    if (chunksBeforeSpawn <= 0) return "chunksBeforeSpawn: must be greater than 0";
    if (reoccurringChunksBeforeSpawn <= 0) return "reoccurringChunksBeforeSpawn: must be greater than 0";
    if (maxSpawnTimeDelay.min > maxSpawnTimeDelay.max) return "maxSpawnTimeDelay: min is greater than max";
    if (reoccurringMaxSpawnTimeDelay.min > reoccurringMaxSpawnTimeDelay.max)
        return "reoccurringMaxSpawnTimeDelay: min is greater than max";
    if (spawnRadiusAwayFromPlayer.min > spawnRadiusAwayFromPlayer.max)
        return "spawnRadiusAwayFromPlayer: min is greater than max";
    return {};
}

// OnEnable subscribes only if tl is set, so this lookup has to come first. A loaded tl is
// replaced, while a loaded player is kept.
void MonsterSpawner::Awake() {
    tl = eng::FindObjectOfType<TileLoader>();
    if (!player)  // normally set in the level data
        if (auto* pm = eng::FindObjectOfType<PlayerMovement>()) player = pm->gameObject();
}

void MonsterSpawner::OnEnable() {
    // Kept for the spawner's life (also while it is disabled), and made only once.
    if (subscribed_ || !tl) return;
    tl->ChunkSpawned.Subscribe([this](int n) { OnChunkSpawned(n); }, this);
    subscribed_ = true;
}

void MonsterSpawner::Start() {
    StartDelayedSpawn(nullptr, false);
}

void MonsterSpawner::StartDelayedSpawn(SceneObject* monsterToSpawn, bool spawnInstantly) {
    // The task's first step runs inside StartCoroutine, and an instant attempt may start the next timer there
    // (giving up, or a cool-down that ends at once). That inner start is the one still waiting: keep its
    // handle, not the finished outer one, so that the next chunk count can stop it.
    const uint64_t start = ++delayedSpawnStarts_;
    eng::TaskHandle h = StartCoroutine(SpawnMonsterAfterDelayCoroutine(monsterToSpawn, spawnInstantly));
    // If the outer start took number 5 and an inner one took 6, the numbers differ here and the
    // inner handle stays.
    if (delayedSpawnStarts_ == start) delayedSpawn_ = h;
}

void MonsterSpawner::OnChunkSpawned(int n) {
    // The first divisor is added, not subtracted: with 10 and 15 the recurring spawns come at 5, 20, 35...
    const bool rule = !hasSpawnedOnce ? (chunksBeforeSpawn > 0 && n % chunksBeforeSpawn == 0)
                                      : (reoccurringChunksBeforeSpawn > 0 &&
                                         (n + chunksBeforeSpawn) % reoccurringChunksBeforeSpawn == 0);
    if (!rule) return;
    // The waiting timer gives way to this instant attempt. If the spawner is cooling down, the
    // attempt ends at the gate and RestartSystem arms the next timer.
    StopCoroutine(delayedSpawn_);
    delayedSpawn_ = {};
    StartDelayedSpawn(nullptr, true);
}

eng::Task MonsterSpawner::SpawnMonsterAfterDelayCoroutine(SceneObject* monsterToSpawn, bool spawnInstantly) {
    eng::Ref<SceneObject> chosen = monsterToSpawn;  // a template outlives the wait, a Ref says so if not
    if (!spawnInstantly) {
        const float delay =
            eng::Random::Range(hasSpawnedOnce ? reoccurringMaxSpawnTimeDelay : maxSpawnTimeDelay);
        co_await eng::WaitForSeconds(delay);
    }
    // A template destroyed during the wait arrives as null, which means a random choice.
    SpawnMonster(chosen.Get());
}

Vec2 MonsterSpawner::SpawnPoint(Vec2 direction, float rx, float ry) const {
    // With the player at (10, 0), direction (1, 0), max 8, rx 3 and ry 2, p is (18, 0) and the
    // result (15, -2). Without a player the origin stands in.
    const Vec2 p = (player ? player->position().xy() : Vec2{}) + direction * spawnRadiusAwayFromPlayer.max;
    // Each coordinate moves toward the world's axis through the origin, not toward the player.
    return {Sign(p.x) * (std::fabs(p.x) - rx), Sign(p.y) * (std::fabs(p.y) - ry)};
}

std::vector<TileDistance> MonsterSpawner::Candidates(Vec2 s) const {
    std::vector<TileDistance> candidates;
    auto* tdm = eng::FindObjectOfType<TileDataManager>();
    // An empty list makes the attempt give up and try again later.
    if (!tdm) return candidates;
    candidates.reserve(tdm->tiles.size());
    for (auto& t : tdm->tiles)
        if (t) candidates.emplace_back(t.Get(), Vec2::Distance(s, t->gameObject()->position().xy()));
    // Tiles at equal distance keep their order from the tile manager, so ties resolve the same way
    // each time.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TileDistance& a, const TileDistance& b) { return a.distance < b.distance; });
    const Vec2 p = player ? player->position().xy() : Vec2{};
    // Distance is measured to the player here, not to the spawn point. A tile at exactly the
    // minimum stays, and removal preserves the sorted order that SpawnMonster relies on.
    std::erase_if(candidates, [&](const TileDistance& c) {
        return Vec2::Distance(c.tile->gameObject()->position().xy(), p) < minDistanceAwayFromPlayer;
    });
    return candidates;
}

// Null entries are skipped before the draw, so they take no share of it; a template listed twice
// takes two places. Returns null when no live template remains.
SceneObject* MonsterSpawner::ChooseTemplate(SceneObject* monsterToSpawn) {
    std::vector<SceneObject*> listed;
    for (auto& m : possibleMonsters)
        if (m) listed.push_back(m.Get());
    if (monsterToSpawn) {
        if (std::find(listed.begin(), listed.end(), monsterToSpawn) != listed.end()) return monsterToSpawn;
        eng::Log::Error("Monster " + monsterToSpawn->name + " is not in possibleMonsters", this);
    }
    if (listed.empty()) return nullptr;
    return listed[size_t(eng::Random::Range(0, int(listed.size())))];
}

void MonsterSpawner::SpawnMonster(SceneObject* monsterToSpawn) {
    if (!canSpawnMonster) return;
    // Set before anything is known to be placeable, so even an attempt that gives up switches the
    // timer and chunk rule to their recurring values.
    hasSpawnedOnce = true;

    Vec2 direction = InsideUnitCircle();
    // A draw almost at the centre has no usable direction; zero then puts the point around the
    // player, shifted only by rx and ry.
    direction = direction.Magnitude() > 0.00001f ? direction.Normalized() : Vec2{};
    // A radius range of 5 to 8 gives a band of 3, so each axis moves by up to 3 units.
    const float band = spawnRadiusAwayFromPlayer.max - spawnRadiusAwayFromPlayer.min;
    const float rx = eng::Random::Range(0.0f, band);
    const float ry = eng::Random::Range(0.0f, band);
    std::vector<TileDistance> candidates = Candidates(SpawnPoint(direction, rx, ry));

    SceneObject* chosen = ChooseTemplate(monsterToSpawn);
    if (chosen) {
        // A template without this component accepts any candidate. One whose tile list yields no
        // names rejects them all, and the attempt gives up.
        if (auto* spawnTiles = chosen->GetComponent<MonsterSpawnTiles>()) {
            const std::vector<std::string> allowed = spawnTiles->AllowedNames();
            std::erase_if(candidates, [&](const TileDistance& c) {
                return !MonsterSpawnTiles::NameMatches(c.tile->gameObject()->name, allowed);
            });
        }
    } else if (!warnedEmpty_) {
        eng::Log::Warning("MonsterSpawner: possibleMonsters is empty; nothing to spawn", this);
        // Retries keep coming while the list is empty, so the flag limits this warning to one per
        // spawner.
        warnedEmpty_ = true;
    }

    if (!chosen || candidates.empty()) {
        // Nothing to place: stay ready and let a new timer (or a chunk count) try again.
        StartDelayedSpawn(nullptr, false);
        return;
    }

    SceneObject* monster =
        eng::Instantiate(chosen, candidates.front().tile->gameObject()->position(), {0, 0, 0});
    eng::RunReport::Get().AddSceneCount("monstersSpawned");
    totalMonsters.emplace_back(monster);
    // Must precede RestartSystem, which can finish inside StartCoroutine; closing the gate
    // afterwards would leave it shut.
    canSpawnMonster = false;
    // With a maximum of 3, the fourth spawn removes the first. The entry goes even if its monster
    // is already gone, and with 0 and an empty list the new monster itself is removed.
    if (int(totalMonsters.size()) > maxNumMonsters) {
        if (SceneObject* oldest = totalMonsters.front().Get()) eng::Destroy(oldest);
        totalMonsters.erase(totalMonsters.begin());
    }
    StartCoroutine(RestartSystem());
}

// Closeness alone is not enough: a close monster without MonsterInfo, or one not marked deadly,
// does not prolong the cool-down.
bool MonsterSpawner::IsMonsterChasingPlayer() const {
    for (MonsterClose* mc : eng::FindObjectsOfType<MonsterClose>()) {
        if (!mc->IsClose()) continue;
        const MonsterInfo* info = mc->GetComponent<MonsterInfo>();
        if (info && info->isDeadly) return true;
    }
    return false;
}

eng::Task MonsterSpawner::RestartSystem() {
    co_await eng::WaitUntil([this] { return !IsMonsterChasingPlayer(); });
    // The gate opens before the timer starts, so an attempt that follows at once is not turned
    // away.
    canSpawnMonster = true;
    StartDelayedSpawn(nullptr, false);
}

}  // namespace game
