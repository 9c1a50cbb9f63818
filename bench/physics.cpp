// Physics queries and steps at the sizes the game meets: the vision cone's 801 rays into a dense maze, the
// literal through-wall point walk, box queries, and a step with a few agents among many static colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using eng::Vec2;
constexpr int kWallLayer = 6;
constexpr int kRays = 801;
constexpr float kViewDistance = 10;

// A grid of wall boxes, 2 units apart, each 1.6 x 0.3, horizontal or vertical by a fixed pattern, with the
// centre cell left open: rays from the centre meet walls at one to a few units.
struct Maze {
    eng::World world;
    eng::PhysicsModule* physics = nullptr;

    explicit Maze(int side) {
        physics = static_cast<eng::PhysicsModule*>(world.AddModule(eng::CreatePhysicsModule({})));
        world.CreateScene("Bench");
        eng::SceneObject* root = world.CreateObject("Maze");
        root->SetActive(false);  // fields first, then one activation
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                float x = float(i - side / 2) * 2, y = float(j - side / 2) * 2;
                if (x == 0 && y == 0) continue;
                eng::SceneObject* o = world.CreateObject("Wall", root);
                o->layer = kWallLayer;
                o->SetPosition({x + 1, y + 1, 0});
                if ((i * 7 + j * 3) % 3 == 0) o->SetEulerAngles({0, 0, 90});
                o->AddComponent<eng::BoxCollider2D>()->size = {1.6f, 0.3f};
            }
        root->SetActive(true);
        physics->FixedStep(0.02f);
    }
};

Vec2 Direction(int k) {
    float a = (90.0f - 360.0f * float(k) / float(kRays - 1)) * 0.017453292f;
    return {std::cos(a), std::sin(a)};
}

const eng::LayerMask kWalls = eng::LayerMask::Only(kWallLayer);

void BM_Raycast801(benchmark::State& state) {
    Maze maze(45);
    for (auto _ : state) {
        float sum = 0;
        for (int k = 0; k < kRays; ++k) {
            bool saved = eng::Physics2D::queriesHitTriggers;
            eng::Physics2D::queriesHitTriggers = false;
            sum += eng::Physics2D::Raycast({0, 0}, Direction(k), kViewDistance, kWalls).distance;
            eng::Physics2D::queriesHitTriggers = saved;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast801)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll801(benchmark::State& state) {
    Maze maze(45);
    size_t hits = 0;
    for (auto _ : state)
        for (int k = 0; k < kRays; ++k)
            hits += eng::Physics2D::RaycastAll({0, 0}, Direction(k), kViewDistance).size();
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastAll801)->Unit(benchmark::kMicrosecond);

// The literal walk: every 0.05 units along each ray up to its length, a point query.
void BM_ThroughWallPointWalk(benchmark::State& state) {
    Maze maze(45);
    int64_t queries = 0;
    for (auto _ : state) {
        int inside = 0;
        for (int k = 0; k < kRays; ++k) {
            Vec2 d = Direction(k);
            for (int s = 0; s * 0.05f <= kViewDistance; ++s, ++queries)
                inside += eng::Physics2D::OverlapPoint(d * (float(s) * 0.05f), kWalls) != nullptr;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(queries);
}
BENCHMARK(BM_ThroughWallPointWalk)->Unit(benchmark::kMillisecond);

// The cone as it runs: one ray, then point queries only through the wall it met.
void BM_VisionConeRayAndWalk(benchmark::State& state) {
    Maze maze(45);
    for (auto _ : state) {
        float sum = 0;
        for (int k = 0; k < kRays; ++k) {
            Vec2 d = Direction(k);
            eng::RaycastHit2D h = eng::Physics2D::Raycast({0, 0}, d, kViewDistance, kWalls);
            Vec2 probe = h.point + d * 0.01f;
            while (h && eng::Physics2D::OverlapPoint(probe, kWalls)) probe += d * 0.05f;
            sum += probe.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_VisionConeRayAndWalk)->Unit(benchmark::kMicrosecond);

void BM_OverlapBox1000(benchmark::State& state) {
    Maze maze(45);
    eng::Random::InitState(7);
    std::vector<Vec2> at;
    for (int i = 0; i < 1000; ++i)
        at.push_back({eng::Random::Range(-40.0f, 40.0f), eng::Random::Range(-40.0f, 40.0f)});
    size_t found = 0;
    for (auto _ : state)
        for (Vec2 p : at) found += eng::Physics2D::OverlapBoxAll(p, {2, 2}, 0, kWalls).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OverlapBox1000)->Unit(benchmark::kMicrosecond);

// 20,000 static boxes and three agents pushing along the walls with MovePosition, as the player and monsters
// do.
void BM_Step3AgentsAmong20000(benchmark::State& state) {
    Maze maze(142);  // 142 x 142 - 1 = 20,163 walls
    std::vector<eng::Rigidbody2D*> agents;
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject* o = maze.world.CreateObject("Agent");
        o->layer = 8;
        o->SetPosition({float(i) * 4 + 0.2f, 0.3f, 0});
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        rb->SetLinearDrag(3);
        auto* c = o->AddComponent<eng::CircleCollider2D>();
        c->radius = 0.35f;
        c->Refresh();
        agents.push_back(rb);
    }
    int step = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i) {
            float a = float(step) * 0.02f + float(i);
            agents[i]->MovePosition(agents[i]->position() + Vec2{std::cos(a), std::sin(a)} * 0.08f);
        }
        maze.physics->FixedStep(0.02f);
        ++step;
    }
    state.counters["colliders"] = double(maze.physics->ColliderCount());
}
BENCHMARK(BM_Step3AgentsAmong20000)->Unit(benchmark::kMicrosecond);

// A tile of 30 colliders on children turned a quarter turn, then a step: the resync of a turning tile as the
// spawner turns a clone once a frame.
void BM_TurnTileWith30Colliders(benchmark::State& state) {
    Maze maze(45);
    eng::SceneObject* tile = maze.world.CreateObject("Tile");
    tile->SetPosition({101, 101, 0});
    for (int i = 0; i < 30; ++i) {
        eng::SceneObject* o = maze.world.CreateObject("Part", tile);
        o->SetPosition({101 + float(i % 6) - 2.5f, 101 + float(i / 6) - 2, 0});
        auto* box = o->AddComponent<eng::BoxCollider2D>();
        box->size = {0.8f, 0.3f};
        box->Refresh();
    }
    for (auto _ : state) {
        tile->SetEulerAngles({0, 0, tile->eulerAngles().z + 90});
        maze.physics->FixedStep(0.02f);
    }
}
BENCHMARK(BM_TurnTileWith30Colliders)->Unit(benchmark::kMicrosecond);

// The same step with nothing turning, to tell the resync from the step.
void BM_StepMaze2000(benchmark::State& state) {
    Maze maze(45);
    for (auto _ : state) maze.physics->FixedStep(0.02f);
}
BENCHMARK(BM_StepMaze2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
