#pragma once
// A world with the offline audio module (the mixer renders on request), the frame time of tests (1/32 s),
// fresh mixer parameters, and clips made in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "audio/AudioDataResetter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

namespace audiotest {

class AudioTest : public testsupport::WorldTest {
protected:
    static constexpr int kRate = eng::kAudioSampleRate;

    // In the constructor, so that the fixtures built on this one find the module in theirs.
    AudioTest() {
        eng::Random::InitState(7);
        module = world.AddModule(eng::AudioModule::CreateOffline());
        scene = world.CreateScene("Test");
    }
    std::vector<float> Render(float seconds) {
        return module->RenderForTest(int(std::lround(seconds * kRate)));
    }

    // A looping-friendly sine: `seconds` long, mono.
    eng::AudioClip* Tone(float hz, float seconds, float amplitude = 0.5f) {
        std::vector<float> s(size_t(std::lround(seconds * kRate)));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
        return Keep(eng::AudioClip::Create("tone", s, 1));
    }
    // A constant level: what the mixer does to it reads straight off the output.
    eng::AudioClip* Level(float value, float seconds) {
        return Keep(eng::AudioClip::Create(
            "level", std::vector<float>(size_t(std::lround(seconds * kRate)), value), 1));
    }
    eng::AudioClip* Keep(std::unique_ptr<eng::AudioClip> c) {
        clips.push_back(std::move(c));
        return clips.back().get();
    }

    eng::AudioSource* Source(eng::AudioClip* clip, eng::AudioGroup group = eng::AudioGroup::Master,
                             bool loop = false) {
        auto* o = world.CreateObject("Source");
        auto* s = o->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->loop = loop;
        s->outputGroup = group;
        return s;
    }

    // Left channel of interleaved stereo, from frame `from` on.
    static double Rms(const std::vector<float>& lr, size_t from = 0) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = 2 * from; i < lr.size(); i += 2, ++n) sum += double(lr[i]) * lr[i];
        return n ? std::sqrt(sum / double(n)) : 0.0;
    }
    static float Peak(const std::vector<float>& lr, size_t from = 0) {
        float p = 0;
        for (size_t i = 2 * from; i < lr.size(); ++i) p = std::max(p, std::abs(lr[i]));
        return p;
    }

    std::vector<std::unique_ptr<eng::AudioClip>> clips;  // outlive the world's sources
    eng::AudioModule* module = nullptr;
    eng::Scene* scene = nullptr;
};

}  // namespace audiotest
