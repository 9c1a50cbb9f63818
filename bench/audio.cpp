// The mixer's cost per second of sound with 48 looping voices: unplaced, placed within hearing (panned, the
// gains following the listener), and placed beyond their far distance, which the mixer skips.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace eng;

namespace {
enum class Place { Unplaced, InRange, OutOfRange };

void Mix(benchmark::State& state, Place place) {
    constexpr int kVoices = 48;
    Time().Reset();
    World world;
    AudioModule* module = world.AddModule(AudioModule::CreateOffline());
    world.CreateScene("Bench");
    world.CreateObject("Listener")->AddComponent<AudioListener>();
    std::vector<float> tone(std::size_t{kAudioSampleRate});
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * float(std::sin(0.05 * double(i)));
    auto clip = AudioClip::Create("tone", tone, 1);
    for (int i = 0; i < kVoices; ++i) {
        auto* o = world.CreateObject("Source");
        const float angle = float(i) * 0.7f, d = place == Place::OutOfRange ? 60.0f : 10.0f;
        o->SetPosition({d * std::cos(angle), d * std::sin(angle), 0});
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip.get();
        s->loop = true;
        s->spatial = place != Place::Unplaced;
        s->Play();
    }
    for (auto _ : state) {
        // One second as the device asks for it, in 23 ms buffers, with a frame's sync before each.
        for (int b = 0; b < 43; ++b) benchmark::DoNotOptimize(module->RenderForTest(1024));
    }
    state.counters["voices"] = kVoices;
    state.counters["skipped"] = module->SilentMixerVoices();
}
}  // namespace

static void BM_MixUnplaced(benchmark::State& state) {
    Mix(state, Place::Unplaced);
}
static void BM_MixPlacedInRange(benchmark::State& state) {
    Mix(state, Place::InRange);
}
static void BM_MixPlacedOutOfRange(benchmark::State& state) {
    Mix(state, Place::OutOfRange);
}
BENCHMARK(BM_MixUnplaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixPlacedInRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixPlacedOutOfRange)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
