// Frame cost of the render module with the software renderer offscreen (1280 x 720): many sprites with the
// vision cone cutting the darkness, a maze-like tile floor, and the post effect on its own; and a whole level
// frame as a player sees it (LevelFrameDrawn), at 1280 x 720 and on a phone held upright (1170 x 2532).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "monsters/MonsterChaseGFX.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Darkness.h"
#include "platform/render/Light2D.h"
#include "platform/render/MeshRenderer2D.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/LevelHarness.h"

using namespace eng;

namespace {

Sprite* MakeSprite(int size, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            p[0] = edge ? r / 2 : r, p[1] = edge ? g / 2 : g, p[2] = edge ? b / 2 : b;
            p[3] = ((x * 7 + y * 3) % 11 == 0) ? 0 : 255;  // a few holes, as pixel art has
        }
    return static_cast<Sprite*>(Content::Get().Adopt(Sprite::FromPixels(size, size, std::move(px))));
}

struct Rig {
    World world;
    RenderModule* module = nullptr;
    Camera* cam = nullptr;

    explicit Rig(bool darkness = true) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Time().Reset();
        world.CreateScene("Bench");
        EngineConfig cfg;
        cfg.video = EngineConfig::Video::Offscreen;
        module = world.AddModule(std::make_unique<RenderModule>(cfg));
        module->KeepFramePixels(true);  // offscreen, only kept (or written) frames are drawn at all
        auto* c = world.CreateObject("Main Camera");
        c->tag = "MainCamera";
        c->SetPosition({0, 0, -10});
        cam = c->AddComponent<Camera>();
        cam->orthographicSize = 7;
        if (darkness) {
            world.CreateObject("Darkness")->AddComponent<Darkness>();
            // The game's cone: 801 rays over 90 degrees, 10 units long, some shortened by walls.
            std::vector<Vec3> v{{0, 0, 0}};
            std::vector<int> tris;
            for (int k = 0; k <= 800; ++k) {
                float a = (135.0f - float(k) * 90.0f / 800.0f) * math::kDeg2Rad;
                float len = (k / 100) % 2 ? 10.0f : 6.5f;
                v.push_back({len * std::cos(a), len * std::sin(a), 0});
                if (k >= 1) tris.insert(tris.end(), {0, k, k + 1});
            }
            auto* cone = world.CreateObject("Field Of View")->AddComponent<MeshRenderer2D>();
            cone->cutsDarkness = true;
            cone->color = {1, 1, 1, 0};
            cone->SetMesh(std::move(v), std::move(tris));
            auto* lamp = world.CreateObject("Lamp");
            lamp->SetPosition({-6, -3, 0});
            lamp->AddComponent<Light2D>()->radius = 4;
        }
    }
    void Frame() { world.Frame(1.0f / 32.0f); }
    // A frame that drew nothing measures nothing.
    bool Drew(benchmark::State& state) const {
        if (!module->FramePixels().empty()) return true;
        state.SkipWithError("no frame was rendered");
        return false;
    }
};

// N sprites of one unit (16 x 16 px), all inside the view.
void BM_SpritesAndCone(benchmark::State& state) {
    Rig rig;
    Sprite* s = MakeSprite(16, 200, 180, 90);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = rig.world.CreateObject("S");
        o->SetPosition({(next() - 0.5f) * 24, (next() - 0.5f) * 13, 0});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = s;
        sr->sortingLayer = SortingLayer::Characters;
        sr->ySort = i % 2 == 0;
    }
    rig.Frame();
    if (!rig.Drew(state)) return;
    for (auto _ : state) rig.Frame();
    state.counters["drawn"] = double(rig.module->LastFrameDrawCalls());
    state.SetLabel(rig.module->BackendName());
}
BENCHMARK(BM_SpritesAndCone)->Arg(5000)->Arg(1000)->Unit(benchmark::kMillisecond);

// A maze floor: 8 x 8 unit tiles (128 x 128 px) with wall strips, `range` tiles in all, a few on screen.
void BM_TileFloor(benchmark::State& state) {
    Rig rig;
    Sprite* floor = MakeSprite(128, 190, 170, 80);
    Sprite* wall = MakeSprite(16, 120, 100, 40);
    int side = int(std::ceil(std::sqrt(double(state.range(0)))));
    for (int i = 0; i < state.range(0); ++i) {
        float x = float(i % side - side / 2) * 8, y = float(i / side - side / 2) * 8;
        auto* o = rig.world.CreateObject("Tile");
        o->SetPosition({x, y, 0});
        auto* f = o->AddComponent<SpriteRenderer>();
        f->sprite = floor;
        f->sortingLayer = SortingLayer::Floor;
        auto* w = rig.world.CreateObject("Wall", o);
        w->SetLocalPosition({0, 3.5f, 0});
        w->SetLocalEulerAngles({0, 0, float(90 * (i % 4))});
        auto* ws = w->AddComponent<SpriteRenderer>();
        ws->sprite = wall;
        ws->size = {8, 1};
        ws->sortingLayer = SortingLayer::Walls;
    }
    rig.Frame();
    if (!rig.Drew(state)) return;
    for (auto _ : state) rig.Frame();
    state.counters["drawn"] = double(rig.module->LastFrameDrawCalls());
}
BENCHMARK(BM_TileFloor)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The full-screen passes alone: clear, darkness with the cone, the post effect at weight 1.
void BM_DarknessAndPost(benchmark::State& state) {
    Rig rig;
    if (state.range(0)) rig.world.CreateObject("Post")->AddComponent<PostProcessVolume>();
    rig.Frame();
    if (!rig.Drew(state)) return;
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_DarknessAndPost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Yellow Halls grown to 300 tiles, drawn every frame: floor, walls and trims, the player and two monsters in
// view, an item's light, the vision cone, the darkness, the chase post effect at full weight (vignette, tint,
// grain, chromatic split) and the level's UI. medianMs/p99Ms: the render module's share of a frame (clear to
// present, reading back the kept pixels left out); frameMedianMs: the whole frame, simulation included.
void BM_LevelFrameDrawn(benchmark::State& state) {
    game::LevelHarness::Options o;
    o.dt = 1.0f / 30.0f;
    o.draw = true;
    o.width = int(state.range(0));
    o.height = int(state.range(1));
    game::LevelHarness h(o);
    if (!h.Ok()) {
        state.SkipWithError(h.Error().c_str());
        return;
    }
    h.RemoveMonsterSpawner();
    if (!h.GrowTo(300, 300 * 20)) {
        state.SkipWithError("the maze stopped growing before 300 tiles");
        return;
    }
    h.PauseGrowth();
    h.Frames(4);
    SceneObject* player = h.Player();
    std::vector<SceneObject*> monsters;
    for (const char* m : {"monsters/smiler", "monsters/hound"})
        if (SceneObject* x = h.SpawnMonster(m)) monsters.push_back(x);
    if (const SceneObject* item = Content::Get().Prefab("items/almond_water"))
        h.World().Instantiate(item, player->position() + Vec3(2.5f, 1.5f, 0), {0, 0, 0});
    // The chase effect held at full strength.
    for (auto* g : h.World().FindObjectsOfType<game::MonsterChaseGFX>()) g->SetEnabled(false);
    std::vector<PostProcessVolume*> posts = h.World().FindObjectsOfType<PostProcessVolume>();
    auto* module = h.World().GetModule<RenderModule>();
    if (!module || !module->HasVideo()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const Vec2 anchor = player->position().xy();
    std::vector<double> render, whole;
    for (auto _ : state) {
        for (PostProcessVolume* p : posts) p->weight = 1;
        h.Wander(anchor, 6);
        const Vec3 at = player->position();
        for (size_t i = 0; i < monsters.size(); ++i)
            if (auto* rb = monsters[i]->GetComponent<Rigidbody2D>()) {
                monsters[i]->SetPosition(at + Vec3(i ? -4.0f : 3.5f, i ? 2.0f : -2.5f, 0));
                rb->SetVelocity({0, 0});
            }
        auto t0 = std::chrono::steady_clock::now();
        h.Frame();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        whole.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        render.push_back(module->LastFrameMs());
    }
    if (module->FramePixels().empty()) state.SkipWithError("no frame was rendered");
    // BENCH_SHOT=DIR writes the last frame there, to look at.
    if (const char* dir = std::getenv("BENCH_SHOT")) {
        module->RequestScreenshot(std::string(dir) + "/level_" + std::to_string(o.width) + "x" +
                                  std::to_string(o.height) + ".png");
        h.Frame();
    }
    state.counters["medianMs"] = Percentile(render, 0.5);
    state.counters["p99Ms"] = Percentile(render, 0.99);
    state.counters["frameMedianMs"] = Percentile(whole, 0.5);
    state.counters["drawn"] = double(module->LastFrameDrawCalls());
    state.SetLabel(module->BackendName());
}
BENCHMARK(BM_LevelFrameDrawn)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({1170, 2532})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ConsoleLogSink problems(LogLevel::Warning);
    Log::AddSink(&problems);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Log::RemoveSink(&problems);
    return 0;
}
