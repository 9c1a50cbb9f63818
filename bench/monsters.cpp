// A game frame with three monsters hunting a standing player on the fixture maze (12 x 12 tiles of 8 units),
// two tiles or so away from it, where a path lies inside the path grid's window.
// "Replanning": every monster moves the grid to itself, rescans it and searches a path in every frame, the
// worst case (the game's stats re-plan each monster 3 to 7 times a second). "Steady": the same frame with no
// re-planning, to show what the re-planning costs on top of the monsters' other work (steering, proximity
// line casts, physics).
#include <benchmark/benchmark.h>

#include <memory>

#include "monsters/MonsterClose.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterStats.h"
#include "platform/app/EngineConfig.h"
#include "platform/core/Time.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"
#include "support/FixtureMaze.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 32.0f;

struct MonsterLevel {
    World world;
    game::MonsterStats stats;
    std::unique_ptr<SceneObject> tmpl;
    std::vector<SceneObject*> monsters;

    MonsterLevel(float replanInterval, int nodes, float nodeSize) {
        Time().Reset();
        EngineConfig config;
        config.video = EngineConfig::Video::None;
        config.audio = false;
        world.AddModule(CreatePhysicsModule(config));
        world.CreateScene("Bench");
        pathtest::BuildFixtureMaze(world, 12, 11);
        auto* finder = world.CreateObject("PathFinder")->AddComponent<PathFinder>();
        finder->obstacleMask = LayerMask::Only(pathtest::kWallLayer);
        finder->width = finder->height = nodes;
        finder->nodeSize = nodeSize;

        SceneObject* player = world.CreateObject("Player");
        player->tag = "Player";
        player->layer = 7;
        player->AddComponent<Rigidbody2D>();
        player->AddComponent<CircleCollider2D>()->radius = 0.4f;
        player->AddComponent<game::PlayerMovement>();

        stats.speed = 0;  // they stand where they are, so every frame looks the same
        stats.timeBeforeGenerateNextPath = replanInterval;
        tmpl = std::make_unique<SceneObject>("Smiler");
        tmpl->layer = 8;
        tmpl->AddComponent<Rigidbody2D>();
        tmpl->AddComponent<CircleCollider2D>()->radius = 0.4f;
        tmpl->AddComponent<PathRequester>();
        auto* mm = tmpl->AddComponent<game::MonsterMovement>();
        mm->regularStats = mm->slowStats = mm->closeToPlayerStats = mm->farUnobstructing =
            mm->farObstructing = mm->inPoolStats = &stats;
        tmpl->AddComponent<game::MonsterClose>()->obstacleMask = LayerMask::Only(pathtest::kWallLayer);
        tmpl->AddComponent<game::MonsterInfo>()->monsterName = "Smiler";
        // The first tile centres, two tiles or so from the player, from which a path lies inside the grid.
        for (int j = -3; j <= 3 && monsters.size() < 3; ++j)
            for (int i = -3; i <= 3 && monsters.size() < 3; ++i) {
                const Vec2 at{8.0f * float(i), 8.0f * float(j)};
                if (at.Magnitude() < 14 || at.Magnitude() > 20) continue;
                finder->gridCenter = at;
                finder->Rescan();
                if (finder->FindPath(at, {0, 0}).hasError) continue;
                monsters.push_back(world.Instantiate(tmpl.get(), {at.x, at.y, 0}, {0, 0, 0}));
            }
        for (int i = 0; i < 8; ++i) world.Frame(kDt);
    }
    int Paths() const {
        int n = 0;
        for (SceneObject* m : monsters) n += m->GetComponent<game::MonsterMovement>()->path.has_value();
        return n;
    }
};

// The grid as the levels author it (128 x 128 nodes of 0.75: a 96-unit window, so that a monster two tiles
// off still finds the way round), and the service's default (96 x 96 of 0.5).
struct Grid {
    int nodes;
    float nodeSize;
};
constexpr Grid kLevelGrid{128, 0.75f}, kDefaultGrid{96, 0.5f};

void BM_MonsterFrame(benchmark::State& state, float replanInterval, Grid grid) {
    MonsterLevel level(replanInterval, grid.nodes, grid.nodeSize);
    if (level.Paths() != 3) state.SkipWithError("a monster found no path");
    for (auto _ : state) level.world.Frame(kDt);
}
BENCHMARK_CAPTURE(BM_MonsterFrame, replanning, 0.001f, kLevelGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MonsterFrame, replanning_default_grid, 0.001f, kDefaultGrid)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MonsterFrame, steady, 1000.0f, kLevelGrid)->Unit(benchmark::kMicrosecond);

// One monster's re-plan alone: move the grid, rescan, search.
void BM_MonsterReplan(benchmark::State& state) {
    MonsterLevel level(1000, kLevelGrid.nodes, kLevelGrid.nodeSize);
    auto* finder = level.world.FindObjectOfType<PathFinder>();
    SceneObject* m = level.monsters[0];
    const Vec2 target{0, 0};
    for (auto _ : state) {
        finder->gridCenter = {std::nearbyint(m->position().x), std::nearbyint(m->position().y)};
        finder->Rescan();
        benchmark::DoNotOptimize(finder->FindPath(m->position().xy(), target));
    }
}
BENCHMARK(BM_MonsterReplan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
