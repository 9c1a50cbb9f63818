// Maze growth and its lookups: tiles placed per wall-clock second on the fixture level, the registry's check
// of filled points (plain scan against the spatial hash, same result checked), and the streamer's chunk
// lookup.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/Register.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/app/EngineConfig.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Register.h"
#include "streaming/TileLoader.h"

using namespace eng;
using game::TileDataManager;
using game::TileLoader;
using game::TilePrefab;

namespace {

// The fixture level grown headless with the player following the growth: tiles placed per second of wall
// time.
void BM_GrowFixtureMaze(benchmark::State& state) {
    game::RegisterAllTypes();
    double tiles = 0, wall = 0;
    for (auto _ : state) {
        World world;
        if (auto m = CreatePhysicsModule(EngineConfig{})) world.AddModule(std::move(m));
        Content::Get().Clear();
        Content::Get().SetRoots({TEST_FIXTURES "/maze"});
        if (!SceneFile::Install(world.Scenes())) state.SkipWithError("fixture content");
        Random::InitState(7);
        Time().Reset();
        world.Scenes().LoadSceneNow("scenes/maze");
        auto t0 = std::chrono::steady_clock::now();
        int restarts = 0;
        Ref<TileDataManager> tm;
        Ref<TileLoader> tl;
        size_t last = 0;
        for (int f = 0; f < int(state.range(0)); ++f) {
            // A maze that closes itself reloads the level: find its objects again after each load.
            if (!tm) {
                if (f > 0) {
                    tiles += double(last);
                    ++restarts;
                }
                tm = FindObjectOfType<TileDataManager>();
                tl = FindObjectOfType<TileLoader>();
            }
            if (tm && tl && tl->player && !tm->tiles.empty()) {
                // The player walks at 6 units/s towards the newest tile, as an explorer following the growth.
                SceneObject* player = tl->player;
                Vec3 to = tm->tiles.back()->gameObject()->position() - player->position();
                float d = to.Magnitude(), step = 6.0f / 32;
                player->SetPosition(player->position() + (d > step ? to * (step / d) : to));
                last = tm->tiles.size();
            }
            world.Frame(1.0f / 32);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (tm) tiles += double(tm->tiles.size());
        state.counters["restarts"] = restarts;
    }
    state.counters["tiles"] = tiles / double(state.iterations());
    state.counters["tilesPerWallSecond"] = tiles / wall;
    Content::Get().Clear();
}
BENCHMARK(BM_GrowFixtureMaze)->Arg(32 * 60)->Unit(benchmark::kMillisecond)->Iterations(3);

// A registry of n tiles on an 8-unit grid and n/10 open points, one in four on a tile centre: the state the
// check sees in a grown maze, where most open points wait at the edge of the player's reach.
struct RegistryScene {
    World world;
    TileDataManager* tm = nullptr;
    explicit RegistryScene(int n) {
        world.CreateScene("Bench");
        tm = world.CreateObject("Registry")->AddComponent<TileDataManager>();
        Random::InitState(11);
        int side = 1;
        while (side * side < n) ++side;
        auto tmpl = std::make_unique<SceneObject>("Tile");
        tmpl->AddComponent<TilePrefab>();
        for (int i = 0; i < n; ++i) {
            Vec3 at(float(i % side) * 8, float(i / side) * 8, 0);
            tm->AddTile(world.Instantiate(tmpl.get(), at, {})->GetComponent<TilePrefab>());
        }
        SceneObject* holder = world.CreateObject("Points");
        for (int i = 0; i < n / 10; ++i) {
            SceneObject* p = world.CreateObject("Point", holder);
            float offset = i % 4 == 0 ? 0 : 4;
            p->SetPosition(
                Vec3(float(Random::Range(0, side)) * 8 + offset, float(Random::Range(0, side)) * 8, 0));
            tm->AddConnectionPoint(p);
        }
        if (tm->FilledPointsLinear() != tm->FilledPointsIndexed()) std::abort();
    }
};

void BM_RegistryCheckPlainScan(benchmark::State& state) {
    Log::ResetCounts();
    RegistryScene s(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.tm->FilledPointsLinear());
    state.counters["openPoints"] = double(s.tm->connectionPoints.size());
}
void BM_RegistryCheckIndexed(benchmark::State& state) {
    RegistryScene s(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.tm->FilledPointsIndexed());
    state.counters["openPoints"] = double(s.tm->connectionPoints.size());
}
BENCHMARK(BM_RegistryCheckPlainScan)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryCheckIndexed)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// 1,000 chunks scattered over a 64 x 64 chunk area; lookups of made and missing centres.
struct ChunkScene {
    World world;
    TileLoader* tl = nullptr;
    std::vector<Vec2> queries;
    ChunkScene() {
        world.CreateScene("Bench");
        tl = world.CreateObject("Loader")->AddComponent<TileLoader>();
        Random::InitState(5);
        while (tl->chunks.size() < 1000)
            tl->AddChunk({float(Random::Range(-32, 32)) * 16, float(Random::Range(-32, 32)) * 16});
        for (int i = 0; i < 1024; ++i)
            queries.push_back({float(Random::Range(-32, 32)) * 16, float(Random::Range(-32, 32)) * 16});
        for (Vec2 q : queries)
            if (tl->FindChunkLinear(q) != tl->FindChunkIndexed(q)) std::abort();
    }
};

void BM_ChunkLookupPlainScan(benchmark::State& state) {
    ChunkScene s;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.tl->FindChunkLinear(s.queries[i++ & 1023]));
}
void BM_ChunkLookupIndexed(benchmark::State& state) {
    ChunkScene s;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.tl->FindChunkIndexed(s.queries[i++ & 1023]));
}
BENCHMARK(BM_ChunkLookupPlainScan)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ChunkLookupIndexed)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
