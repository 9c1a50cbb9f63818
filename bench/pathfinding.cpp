// The path-finding grid on a dense maze like the game's (8-unit tiles, 1-unit walls, doorways, dressing,
// tile triggers): rescan by rasterising against one physics query per node, searches, and the whole call
// pattern (move the grid, rescan, search) that the monsters and the exit arrow make.
//
// Frame share: 3 monsters at 5 requests/s and the arrow at 10/s make 25 requests/s, 25/30 of a request per
// frame at 30 FPS. "ms/frame" is that share of one request's time, "budget%" the same against the 33.3 ms of
// a frame (target: under 5 %, i.e. 1.67 ms per frame; one request may then cost up to 2 ms on average).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/app/EngineConfig.h"
#include "platform/core/Time.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/physics/Register.h"
#include "support/FixtureMaze.h"

using namespace eng;

namespace {

// One world with a 12 x 12 tile maze (96 x 96 units), built once for every benchmark.
struct Bench {
    World world;
    PathFinder* finder = nullptr;
    Bench() {
        Time().Reset();
        EngineConfig config;
        config.video = EngineConfig::Video::None;
        config.audio = false;
        world.AddModule(CreatePhysicsModule(config));
        world.CreateScene("Bench");
        pathtest::BuildFixtureMaze(world, 12, 11);
        finder = world.CreateObject("PathFinder")->AddComponent<PathFinder>();
        finder->obstacleMask = pathtest::MazeMask();
        world.Frame(1.0f / 30);
    }
    void Use(int nodesPerSide, Vec2 center = {0, 0}) {
        finder->width = finder->height = nodesPerSide;
        finder->gridCenter = center;
    }
};

Bench& Shared() {
    static Bench b;
    return b;
}

// Spots clear of the dressing (see FixtureMaze.h): a tile centre plus (0.5, 0.5) or (-2.5, 2.5).
Vec2 Spot(int i, int j, bool alt) {
    return Vec2{8.0f * float(i), 8.0f * float(j)} + (alt ? Vec2{-2.5f, 2.5f} : Vec2{0.5f, 0.5f});
}

void BM_RescanRasterised(benchmark::State& state) {
    Bench& b = Shared();
    b.Use(int(state.range(0)));
    for (auto _ : state) {
        b.finder->RescanFull();
        benchmark::DoNotOptimize(std::as_const(*b.finder).graph().Cells().data());
    }
    state.counters["colliders"] = double(b.finder->LastColliderCount());
    state.counters["blocked%"] =
        100.0 * (1.0 - double(b.finder->graph().WalkableCount()) / double(b.finder->graph().NodeCount()));
}
BENCHMARK(BM_RescanRasterised)->Arg(96)->Arg(104)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_RescanPerNodeQueries(benchmark::State& state) {
    Bench& b = Shared();
    b.Use(int(state.range(0)));
    for (auto _ : state) {
        b.finder->RescanPerNode();
        benchmark::DoNotOptimize(b.finder->graph().Cells().data());
    }
}
BENCHMARK(BM_RescanPerNodeQueries)->Arg(96)->Arg(104)->Arg(128)->Unit(benchmark::kMicrosecond);

// Searches on the rescanned grid: 0 = a chase across two or three tiles; 1 = corner to corner of the grid;
// 2 = ends far outside the grid, clamped to the border; 3 = corner to corner with no way inside the window, a
// search through everything reachable (the worst case, and common: the window cuts the maze).
void BM_Search(benchmark::State& state) {
    Bench& b = Shared();
    const int n = int(state.range(0));
    b.Use(n);
    b.finder->Rescan();
    const int reach = n >= 128 ? 3 : 2;  // outermost whole tiles inside the grid
    struct Trip {
        Vec2 from, to;
    };
    std::vector<Trip> trips;
    if (state.range(1) == 0)
        trips = {{Spot(0, 0, false), Spot(2, 1, true)},
                 {Spot(-1, 1, true), Spot(1, -1, false)},
                 {Spot(1, 1, false), Spot(-1, -1, true)},
                 {Spot(0, -1, true), Spot(-2, 1, false)}};
    else if (state.range(1) == 1 || state.range(1) == 3) {
        // Corner to corner, kept by whether the window holds a way: 1 keeps the reachable, 3 the others.
        const Trip corners[] = {{Spot(-reach, -reach, true), Spot(reach, reach, false)},
                                {Spot(-reach, reach, false), Spot(reach, -reach, true)},
                                {Spot(reach, reach, true), Spot(-reach, -reach, false)},
                                {Spot(reach, -reach, false), Spot(-reach, reach, true)}};
        GridSearch probe;
        for (const Trip& t : corners)
            if (probe.Plan(b.finder->graph(), t.from, t.to, b.finder->snapDistance).hasError ==
                (state.range(1) == 3))
                trips.push_back(t);
        if (trips.empty()) {
            state.SkipWithError("no such trip in this window");
            return;
        }
    } else
        trips = {{Spot(0, 0, false), Vec2{200, 150}}, {Spot(0, 0, true), Vec2{-300, -20}}};
    size_t i = 0, waypoints = 0, errors = 0;
    for (auto _ : state) {
        PathResult r = b.finder->FindPath(trips[i % trips.size()].from, trips[i % trips.size()].to);
        waypoints += r.waypoints.size();
        errors += r.hasError;
        ++i;
        benchmark::DoNotOptimize(r.waypoints.data());
    }
    state.counters["waypoints"] = double(waypoints) / double(std::max<size_t>(i, 1));
    state.counters["errors%"] = 100.0 * double(errors) / double(std::max<size_t>(i, 1));
    GridSearch probe;  // nodes expanded per search, for the record
    double expanded = 0;
    for (const Trip& t : trips) {
        probe.Plan(b.finder->graph(), t.from, t.to, b.finder->snapDistance);
        expanded += probe.LastExpanded();
    }
    state.counters["expanded"] = expanded / double(trips.size());
}
BENCHMARK(BM_Search)->ArgsProduct({{96, 104, 128}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

// The whole call pattern, cycling through four callers at different places: round the caller's position
// half to even, set gridCenter, Rescan(), search toward the player.
void BM_RescanAndSearch(benchmark::State& state) {
    Bench& b = Shared();
    b.Use(int(state.range(0)));
    const Vec2 player = Spot(0, 0, false);
    const Vec2 callers[] = {Spot(2, 1, true), Spot(-1, -2, false), Spot(-2, 2, true),
                            player + Vec2{6.5f, -3.25f}};
    size_t i = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Vec2 c = callers[i++ % 4];
        b.finder->gridCenter = {math::RoundHalfToEven(c.x), math::RoundHalfToEven(c.y)};
        b.finder->Rescan();
        PathResult r = b.finder->FindPath(c, player);
        benchmark::DoNotOptimize(r.waypoints.data());
    }
    const double perRequest = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                              double(std::max<size_t>(i, 1));
    state.counters["ms/frame"] = perRequest * 1e3 * 25.0 / 30.0;
    state.counters["budget%"] = 100.0 * perRequest * 25.0;
}
BENCHMARK(BM_RescanAndSearch)->Arg(96)->Arg(104)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
