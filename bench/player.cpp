// The vision cone on a grown level maze (Yellow Halls grown to 1,000 tiles, its own cone: 801 rays over 360.5
// degrees, 11 units), looked at from 64 places on the maze's tiles in turn:
// - ConeLiteral: the literal walk (a cast and a point query per step through the physics world).
// - ConeFast: ours, the same vertices.
// - BareRays801: the cone's 801 rays as bare closest-hit casts through the physics world, nothing else (the
//   directions computed beforehand).
// - ConeVsBareRays: the last two in one run, place by place, with the ratio of their medians (coneToRays).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/FieldOfView.h"
#include "support/LevelHarness.h"

using namespace eng;

namespace {

using Clock = std::chrono::steady_clock;

struct LevelCone {
    std::unique_ptr<game::LevelHarness> h;
    game::FieldOfView* cone = nullptr;
    std::vector<Vec2> spots;
    std::vector<Vec2> dirs;  // the cone's rays
    std::string error;
    size_t next = 0;

    LevelCone() {
        game::LevelHarness::Options o;
        o.seed = 7;
        h = std::make_unique<game::LevelHarness>(o);
        if (!h->Ok()) {
            error = h->Error();
            return;
        }
        h->RemoveMonsterSpawner();
        if (!h->GrowTo(1000, 1000 * 20)) {
            error = "the maze stopped growing before 1,000 tiles";
            return;
        }
        h->PauseGrowth();
        h->Frames(4);
        cone = h->World().FindObjectOfType<game::FieldOfView>();
        if (!cone) {
            error = "the level has no cone";
            return;
        }
        // Places a player could stand on: on a tile, clear of walls by the player's radius.
        Random::InitState(3);
        std::vector<Vec2> tiles;
        for (auto& t : h->Tiles()->tiles)
            if (t && !t->isGroupTile) tiles.push_back(t->gameObject()->position().xy());
        for (int tries = 0; spots.size() < 64 && tries < 10000; ++tries) {
            Vec2 p = tiles[size_t(Random::Range(0, int(tiles.size())))] +
                     Vec2{Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)};
            if (!Physics2D::OverlapCircle(p, 0.4f, cone->tileMask)) spots.push_back(p);
        }
        float a = cone->fovAngle;
        for (int k = 0; k <= cone->rayCount; ++k) {
            dirs.push_back({math::Cos(a * 0.017453292f), math::Sin(a * 0.017453292f)});
            a -= cone->fov / float(cone->rayCount);
        }
    }
    Vec2 NextSpot() { return spots[next++ % spots.size()]; }
    void BareRays(Vec2 at) const {
        const bool saved = Physics2D::queriesHitTriggers;
        Physics2D::queriesHitTriggers = false;
        for (Vec2 d : dirs)
            benchmark::DoNotOptimize(Physics2D::Raycast(at, d, cone->viewDistance, cone->tileMask));
        Physics2D::queriesHitTriggers = saved;
    }
};

LevelCone& Level() {
    static LevelCone l;
    return l;
}

bool Ready(benchmark::State& state) {
    if (!Level().error.empty()) state.SkipWithError(Level().error.c_str());
    return Level().error.empty();
}

template <void (game::FieldOfView::*Build)(game::ConeMesh&) const>
void BuildCone(benchmark::State& state) {
    if (!Ready(state)) return;
    LevelCone& l = Level();
    game::ConeMesh m;
    for (auto _ : state) {
        Vec2 at = l.NextSpot();
        l.cone->SetOrigin({at.x, at.y, 0});
        (l.cone->*Build)(m);
        benchmark::DoNotOptimize(m.vertices.data());
    }
}
void BM_ConeLiteral(benchmark::State& state) {
    BuildCone<&game::FieldOfView::BuildReference>(state);
}
void BM_ConeFast(benchmark::State& state) {
    BuildCone<&game::FieldOfView::BuildFast>(state);
}
BENCHMARK(BM_ConeLiteral)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConeFast)->Unit(benchmark::kMicrosecond);

void BM_BareRays801(benchmark::State& state) {
    if (!Ready(state)) return;
    LevelCone& l = Level();
    for (auto _ : state) l.BareRays(l.NextSpot());
}
BENCHMARK(BM_BareRays801)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each iteration: the cone and then the bare rays at the same place; the iteration's time is both.
void BM_ConeVsBareRays(benchmark::State& state) {
    if (!Ready(state)) return;
    LevelCone& l = Level();
    game::ConeMesh m;
    std::vector<double> cone, rays;
    for (auto _ : state) {
        Vec2 at = l.NextSpot();
        auto t0 = Clock::now();
        l.cone->SetOrigin({at.x, at.y, 0});
        l.cone->BuildFast(m);
        benchmark::DoNotOptimize(m.vertices.data());
        auto t1 = Clock::now();
        l.BareRays(at);
        auto t2 = Clock::now();
        cone.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        rays.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    state.counters["coneUs"] = Median(cone);
    state.counters["raysUs"] = Median(rays);
    state.counters["coneToRays"] = Median(rays) > 0 ? Median(cone) / Median(rays) : 0;
}
BENCHMARK(BM_ConeVsBareRays)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ConsoleLogSink problems(LogLevel::Warning);
    Log::AddSink(&problems);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Level().h.reset();  // before the content and the other process-wide state it uses go away
    benchmark::Shutdown();
    Log::RemoveSink(&problems);
    return 0;
}
