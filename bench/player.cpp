// The vision cone on a dense maze: the literal walk, ours, and rayCount + 1 bare closest-hit rays.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Register.h"
#include "player/FieldOfView.h"

using namespace eng;

namespace {
struct ConeFixture {
    World world;
    game::FieldOfView* cone = nullptr;
    ConeFixture() {
        world.AddModule(CreatePhysicsModule({}));
        world.CreateScene("Bench");
        // Tiles of 8 units with 1-unit walls on most edges, as in the levels, over 18 x 18 tiles.
        auto wall = [&](Vec2 c, Vec2 s) {
            auto* w = world.CreateObject("Wall");
            w->layer = 6;
            w->SetPosition(c);
            auto* b = w->AddComponent<BoxCollider2D>();
            b->size = s;
            b->Refresh();
        };
        for (int gx = -9; gx <= 9; ++gx)
            for (int gy = -9; gy <= 9; ++gy) {
                if ((gx * 7 + gy * 3) % 4 != 0) wall({gx * 8.0f + 4, gy * 8.0f}, {1, 8});
                if ((gx * 5 + gy) % 3 != 0) wall({gx * 8.0f, gy * 8.0f + 4}, {8, 1});
            }
        cone = world.CreateObject("Cone")->AddComponent<game::FieldOfView>();
        cone->tileMask = LayerMask::Only(6);
        cone->fov = 90;
        cone->SetOrigin({1.5f, 0.5f, 0});
        Physics2D::SyncTransforms();
    }
};
ConeFixture& Fixture() {
    static ConeFixture f;
    return f;
}
}  // namespace

// Builds the cone with one of the two builders, turning it a little each time.
template <void (game::FieldOfView::*Build)(game::ConeMesh&) const>
static void BuildCone(benchmark::State& state) {
    auto& f = Fixture();
    game::ConeMesh m;
    float a = 0;
    for (auto _ : state) {
        f.cone->fovAngle = a;
        a += 7;
        (f.cone->*Build)(m);
        benchmark::DoNotOptimize(m.vertices.data());
    }
}
static void BM_ConeReference(benchmark::State& state) { BuildCone<&game::FieldOfView::BuildReference>(state); }
static void BM_ConeFast(benchmark::State& state) { BuildCone<&game::FieldOfView::BuildFast>(state); }
BENCHMARK(BM_ConeReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConeFast)->Unit(benchmark::kMicrosecond);

static void BM_BareRays801(benchmark::State& state) {
    auto& f = Fixture();
    float a0 = 0;
    for (auto _ : state) {
        float a = a0;
        a0 += 7;
        for (int k = 0; k <= 800; ++k) {
            Vec2 d{std::cos(a * 0.017453292f), std::sin(a * 0.017453292f)};
            benchmark::DoNotOptimize(Physics2D::Raycast({1.5f, 0.5f}, d, 10, f.cone->tileMask));
            a -= 90.0f / 800;
        }
    }
}
BENCHMARK(BM_BareRays801)->Unit(benchmark::kMicrosecond);

static void BM_GatherWalls(benchmark::State& state) {
    auto& f = Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::OverlapCircleAll({1.5f, 0.5f}, 12, f.cone->tileMask));
}
BENCHMARK(BM_GatherWalls)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
