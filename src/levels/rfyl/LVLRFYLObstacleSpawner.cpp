/*
 * Fills a tile with randomly chosen, turned and placed obstacles. Start decides how many, and
 * calls SpawnObject for each; SpawnObject draws a template from the manager's list and raises
 * currentObstaclesInTile, which Start reads to know when to stop. The last template used is kept
 * in process-wide state, so consecutive tiles influence each other.
 */
#include "levels/rfyl/LVLRFYLObstacleSpawner.h"

#include <algorithm>
#include <vector>

#include "levels/rfyl/LVLRFYLObstacleSpawnerManager.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace game {

LVLRFYLObstacleSpawner::RunValues& LVLRFYLObstacleSpawner::Run() {
    return eng::ProcessState::Part<RunValues>();
}

void LVLRFYLObstacleSpawner::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("boxSize", boxSize);
    v("obstaclesInTile", obstaclesInTile);
    v("currentObstaclesInTile", currentObstaclesInTile);
    v("spawnChance", spawnChance, eng::InRange(0, 1));
}

std::string LVLRFYLObstacleSpawner::Validate() const {
    if (obstaclesInTile.min < 0) return "obstaclesInTile: min must not be negative";
    if (obstaclesInTile.min > obstaclesInTile.max) return "obstaclesInTile: min is greater than max";
    if (boxSize.x < 0 || boxSize.y < 0) return "boxSize: must not be negative";
    return {};
}

void LVLRFYLObstacleSpawner::Start() {
    for (int i = 0; i < obstaclesInTile.min; ++i) SpawnObject();
    for (;;) {
        // With min 1, max 2 and chance 0.15, one obstacle is certain and a second follows in about
        // 15% of tiles. A chance of 0 ends the loop at the first roll.
        if (eng::Random::Value() >= spawnChance) break;
        if (currentObstaclesInTile >= obstaclesInTile.max) break;
        // With nothing to place the count never grows: a chance of 1 would loop for ever.
        const int before = currentObstaclesInTile;
        SpawnObject();
        if (currentObstaclesInTile == before) break;
    }
}

void LVLRFYLObstacleSpawner::SpawnObject() {
    auto* manager = eng::FindObjectOfType<LVLRFYLObstacleSpawnerManager>();
    std::vector<eng::SceneObject*> pool;
    // Empty references are left out, so the draw below cannot pick one.
    if (manager)
        for (auto& o : manager->obstacles)
            if (o) pool.push_back(o.Get());
    if (pool.empty()) {
        static bool reported = false;  // once per run: every tile of the level would say the same
        if (!reported)
            eng::Log::Error("LVLRFYLObstacleSpawner: no LVLRFYLObstacleSpawnerManager with obstacles", this);
        reported = true;
        return;
    }

    auto draw = [&] { return pool[size_t(eng::Random::Range(0, int(pool.size())))]; };
    eng::SceneObject* chosen = draw();
    eng::SceneObject* last = Run().lastObstacleType.Get();
    // Compares the templates rather than counting them: a list holding the same template twice
    // offers no alternative, and the redraw loop would never end.
    const bool another =
        last && std::any_of(pool.begin(), pool.end(), [&](eng::SceneObject* o) { return o != last; });
    if (another)
        while (chosen == last) chosen = draw();
    Run().lastObstacleType = chosen;

    eng::SceneObject* node = gameObject();
    const float angle = eng::Random::Range(0.0f, 360.0f);
    eng::SceneObject* clone = eng::Instantiate(chosen, node->position(), {0, 0, angle}, node);
    const float x = eng::Random::Range(-boxSize.x / 2, boxSize.x / 2);
    const float y = eng::Random::Range(-boxSize.y / 2, boxSize.y / 2);
    // Replaces the position given to Instantiate with an offset inside the box; a boxSize.x of 8
    // gives x from -4 to 4.
    clone->SetLocalPosition({x, y, 0});
    const eng::Vec3 t = chosen->localScale(), s = node->localScale();
    // A child's size is multiplied by its parent's scale, so that is divided out: template 1 under
    // a spawner of 2 gets 0.5. A zero scale keeps the template's value instead of dividing by
    // zero.
    auto keep = [](float templ, float spawner) { return spawner != 0 ? templ / spawner : templ; };
    clone->SetLocalScale({keep(t.x, s.x), keep(t.y, s.y), keep(t.z, s.z)});
    ++currentObstaclesInTile;
}

}  // namespace game
