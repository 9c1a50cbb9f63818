// Engine core costs: cloning a template, a frame of idle behaviours, waiting tasks.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace eng;

namespace {
class Idle : public Behaviour {
public:
    Ref<SceneObject> link;
    float value = 1;
    void Fields(FieldVisitor& v) override {
        v("link", link);
        v("value", value);
    }
    void Update() override {}
};

class Waiter : public Behaviour {
public:
    Task Wait() {
        // Each wait spans 1000 seconds of game time, 32,000 frames at the 1/32 step used below, so
        // nearly every measured frame finds the task still waiting. The endless loop means it
        // never finishes.
        for (;;) co_await WaitForSeconds(1000);
    }
};

// A root with 29 descendants, two behaviours each, cross references inside.
std::unique_ptr<SceneObject> MakeTemplate() {
    auto root = std::make_unique<SceneObject>("Tile");
    std::vector<SceneObject*> all{root.get()};
    for (int i = 1; i < 30; ++i) {
        auto c = std::make_unique<SceneObject>("Part" + std::to_string(i));
        SceneObject* raw = c.get();
        // Gives each node up to three children: parts 1 to 3 go under the root, 4 to 6 under part
        // 1, and part 29 under part 9 (28 / 3). The parent's index is below i, so it is already in
        // the list.
        all[size_t(i - 1) / 3]->AdoptChild(std::move(c));
        all.push_back(raw);
    }
    for (auto* o : all) {
        o->AddComponent<Idle>()->link = all[0];
        o->AddComponent<Idle>()->link = all.back();
    }
    return root;
}
}  // namespace

static void BM_Instantiate30(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    auto tmpl = MakeTemplate();
    std::vector<SceneObject*> made;
    for (auto _ : state) {
        made.push_back(world.Instantiate(tmpl.get(), Vec3{1, 2, 0}, Vec3{0, 0, 90}));
        if (made.size() == 256) {
            // Clones are destroyed in batches of 256 with the clock stopped, so the timing covers
            // cloning and the world stays bounded.
            state.PauseTiming();
            for (auto* m : made) world.Destroy(m);
            world.ProcessDestroys();
            made.clear();
            state.ResumeTiming();
        }
    }
    // One item is a whole 30-object tree, not one object.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate30);

static void BM_FrameOf10000IdleBehaviours(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < 10000; ++i) world.CreateObject("Idle")->AddComponent<Idle>();
    // One frame runs untimed, so first-frame work stays out of the figures.
    world.Frame(1.0f / 32);
    for (auto _ : state) world.Frame(1.0f / 32);
}
BENCHMARK(BM_FrameOf10000IdleBehaviours);

static void BM_FrameWith1000WaitingTasks(benchmark::State& state) {
    Time().Reset();
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        auto* w = world.CreateObject("W")->AddComponent<Waiter>();
        w->StartCoroutine(w->Wait());
    }
    for (auto _ : state) world.Frame(1.0f / 32);
}
BENCHMARK(BM_FrameWith1000WaitingTasks);

BENCHMARK_MAIN();
