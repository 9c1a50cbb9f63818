/*
 * Runs the audio module in a small World under an SDL driver chosen through an environment
 * variable, and checks which output it picks and how long sources play. The driver and the clock
 * are both set before AudioModule::Create, since the output follows from them. Time and the
 * environment belong to the whole process, so each test sets them up anew.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace eng;

namespace {
// Sets an environment variable for one scope.
class EnvVar {
public:
    // Keeps only the pointer to the name, which must outlive this object, as a literal does. The
    // old value is copied, because setenv may invalidate what getenv returned.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    // Tells a variable that was not set from one set to an empty text, so that the destructor can
    // restore either state.
    bool had_ = false;
};
}  // namespace

// SDL's dummy driver stands in for a sound card: the callback thread mixes under a wall clock, the game
// thread queues under a simulated one.
TEST(AudioDevice, MixesOnTheDeviceOrQueuesByTheFrameClock) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    for (bool wallClock : {true, false}) {
        SCOPED_TRACE(wallClock ? "wall clock" : "simulated clock");
        Time().Reset();
        Time().SetWallClock(wallClock);
        // Made outside the inner block so that it outlives the world, whose source is still
        // looping on a plain pointer to it.
        auto clip = AudioClip::Create("tone", std::vector<float>(4410, 0.1f), 1);
        {
            World world;
            EngineConfig cfg;
            auto* m = world.AddModule(AudioModule::Create(cfg));
            EXPECT_EQ(m->output(), wallClock ? AudioModule::Output::Device : AudioModule::Output::Queued);
            world.CreateScene("Test");
            auto* src = world.CreateObject("S")->AddComponent<AudioSource>();
            src->clip = clip.get();
            src->loop = true;
            src->Play();
            // Four frames make 0.125 s, longer than the 0.1 s clip, so only looping keeps the
            // source playing.
            for (int i = 0; i < 4; ++i) world.Frame(1.0f / 32);
            EXPECT_TRUE(src->isPlaying());
            EXPECT_TRUE(m->RenderForTest(64).empty());  // only offline modules render on request
        }
    }
    Time().SetWallClock(false);
}

TEST(AudioDevice, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    EnvVar driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    // The capture spans both attempts, so the single warning counted at the end shows that a
    // second module does not repeat it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Time().Reset();
        World world;
        auto* m = world.AddModule(AudioModule::Create(EngineConfig{}));
        EXPECT_EQ(m->output(), AudioModule::Output::None);
        world.CreateScene("Test");
        auto clip = AudioClip::Create("tone", std::vector<float>(4410, 0.1f), 1);
        auto* src = world.CreateObject("S")->AddComponent<AudioSource>();
        src->clip = clip.get();
        src->Play();
        world.Frame(1.0f / 32);
        EXPECT_TRUE(src->isPlaying());  // 0.1 s long
        // One frame is about 0.031 s; these four bring the total to 0.156 s, past the clip's end.
        // The source finishes on time although nothing is heard.
        for (int i = 0; i < 4; ++i) world.Frame(1.0f / 32);
        EXPECT_FALSE(src->isPlaying());
    }
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.entries[0].text.rfind("Audio: no audio device could be opened (", 0), 0u)
        << log.entries[0].text;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
