/*
 * Checks a source's playbacks from two sides: the state it reports as the frames go by (isPlaying,
 * time, voiceCount), and what comes out of the mixer as samples and voices. Step moves the frame
 * clock and Render yields the sound, so the tests use the one or the other depending on which side
 * they ask about. After a Stop they first render a short stretch and only then expect silence or
 * an empty mixer.
 */
#include "platform/core/Log.h"
#include "support/AudioFixture.h"

using namespace eng;
using audiotest::AudioTest;

class AudioSourcePlayback : public AudioTest {};
class AudioSourceLifecycle : public AudioTest {};

// Playing state follows the frame clock whatever the output: offline mixing, no device, or no module.
TEST(AudioSourceClock, PlaybacksEndByTheFrameClockWithAndWithoutSound) {
    enum class Setup { Offline, NoDevice, NoModule };
    for (Setup setup : {Setup::Offline, Setup::NoDevice, Setup::NoModule}) {
        SCOPED_TRACE(int(setup));
        // The clock is reached without going through the world, so a new World alone would not
        // give each setup a fresh start.
        Time().Reset();
        auto clip = AudioClip::Create("half", std::vector<float>(kAudioSampleRate / 2, 0.1f), 1);  // 0.5 s
        World world;
        if (setup == Setup::Offline) world.AddModule(AudioModule::CreateOffline());
        if (setup == Setup::NoDevice) {
            EngineConfig cfg;
            cfg.audio = false;
            auto m = AudioModule::Create(cfg);
            ASSERT_EQ(m->output(), AudioModule::Output::None);
            world.AddModule(std::move(m));
        }
        world.CreateScene("Test");
        auto* src = world.CreateObject("S")->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = clip.get();
        auto* pitched = world.CreateObject("P")->AddComponent<AudioSource>();
        pitched->playOnAwake = false;
        pitched->pitch = 2;
        // 1/32 s is exact in binary, so sums of frames carry no rounding: 8 frames are exactly
        // 0.25 s and 16 exactly 0.5 s. This frame comes before the playbacks start and does not
        // count towards them.
        world.Frame(1.0f / 32);
        src->Play();
        pitched->PlayOneShot(clip.get());
        EXPECT_TRUE(src->isPlaying());
        for (int i = 0; i < 7; ++i) world.Frame(1.0f / 32);
        EXPECT_NEAR(src->time(), 7.0f / 32, 1e-6f);
        EXPECT_TRUE(pitched->isPlaying());
        world.Frame(1.0f / 32);  // 0.25 s: twice as fast, the one-shot is over
        EXPECT_FALSE(pitched->isPlaying());
        // Frames 9 to 15 leave the source at 15/32 = 0.469 s, still playing; the sixteenth reaches
        // the clip's end.
        for (int i = 0; i < 7; ++i) world.Frame(1.0f / 32);
        EXPECT_TRUE(src->isPlaying());
        world.Frame(1.0f / 32);  // 0.5 s
        EXPECT_FALSE(src->isPlaying());
        // A playback that has ended reports 0, not the clip's length.
        EXPECT_EQ(src->time(), 0.0f);
    }
}

TEST_F(AudioSourcePlayback, PlayRestartsAndOneShotsOverlap) {
    struct Case {
        const char* what;
        bool firstOneShot, secondOneShot;
        float level;
        int voices;
    };
    // Play replaces the source's own playback, while a one-shot adds another. Each voice has the
    // level 0.25, so 0.5 in the output proves that two are sounding together.
    const Case cases[] = {
        {"Play, Play", false, false, 0.25f, 1},
        {"PlayOneShot, PlayOneShot", true, true, 0.5f, 2},
        {"Play, PlayOneShot", false, true, 0.5f, 2},
    };
    auto* clip = Level(0.25f, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* src = Source(clip);
        Step();
        auto play = [&](bool oneShot) { oneShot ? src->PlayOneShot(clip) : src->Play(); };
        play(c.firstOneShot);
        // The clip lasts 2 s, so the first playback is still going when the second one starts a
        // quarter of a second later.
        Step(8);
        play(c.secondOneShot);
        EXPECT_EQ(src->voiceCount(), c.voices);
        auto out = Render(0.05f);
        EXPECT_NEAR(out.back(), c.level, 1e-6f);
        EXPECT_EQ(module->MixerVoices(), c.voices);
        src->Stop();
        Render(0.05f);
        EXPECT_EQ(module->MixerVoices(), 0);
    }
}

TEST_F(AudioSourcePlayback, PlayStartsOverFromTheClipStart) {
    // 0.1 s of sound, then 0.4 s of silence.
    std::vector<float> s(size_t(kRate / 2), 0.0f);
    std::fill(s.begin(), s.begin() + kRate / 10, 0.5f);
    auto* clip = Keep(AudioClip::Create("blip", s, 1));
    auto* src = Source(clip);
    src->Play();
    // An RMS above 0.49 at a level of 0.5 leaves little room for a fade at the start: the sound
    // must be there almost from the first sample.
    EXPECT_GT(Rms(Render(0.1f)), 0.49);
    EXPECT_EQ(Peak(Render(0.2f)), 0.0f);
    Step(6);
    // Called while the clip is in its silent part, so a sample of 0.5 after this can only come
    // from its beginning.
    src->Play();
    EXPECT_EQ(src->time(), 0.0f);
    auto again = Render(0.1f);
    // The output interleaves left and right, so this is the left sample of frame 1000, well inside
    // the 0.1 s of sound.
    EXPECT_NEAR(again[2 * 1000], 0.5f, 1e-6f);
    EXPECT_EQ(src->voiceCount(), 1);
}

TEST_F(AudioSourcePlayback, VolumeAndPitchReachSoundingPlaybacks) {
    auto* src = Source(Tone(441, 1.0f, 0.5f), AudioGroup::Master, true);
    src->Play();
    src->PlayOneShot(src->clip, 0.5f);
    Render(0.05f);
    // Changed only after both playbacks have been rendered for a while, so values read just once
    // at the start of a playback would fail here.
    src->volume = 0.5f;
    src->pitch = 2.0f;
    auto out = Render(0.2f);
    // Two playbacks in phase: (1 + 0.5) x 0.5 x 0.5 peak, at 882 Hz.
    EXPECT_NEAR(Peak(out, 2048), 0.375f, 0.01f);
    int crossings = 0;
    // Counts sign changes in the left channel, past the first 2048 frames where the change of
    // volume and pitch settles. A sine crosses zero twice per cycle, hence the division by 2
    // below. The stretch is about 0.154 s long, so one crossing more or less moves the result by
    // some 3 Hz, well within the tolerance of 15.
    for (size_t i = 2 * 2048 + 2; i < out.size(); i += 2) crossings += (out[i - 2] < 0) != (out[i] < 0);
    const double seconds = double(out.size() / 2 - 2048) / kRate;
    EXPECT_NEAR(crossings / seconds / 2, 882.0, 15.0);
}

TEST_F(AudioSourcePlayback, LoopsUntilStopped) {
    auto* src = Source(Level(0.25f, 0.25f), AudioGroup::Master, true);
    src->Play();
    Step(40);  // 1.25 s, five times the clip
    EXPECT_TRUE(src->isPlaying());
    // 40 frames end exactly on a loop seam, where the time has wrapped back to 0 instead of
    // counting on to 1.25.
    EXPECT_NEAR(src->time(), 0.0f, 1e-5f);
    EXPECT_NEAR(Render(1.0f).back(), 0.25f, 1e-6f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    Render(0.05f);
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
}

TEST_F(AudioSourceLifecycle, DisablingStopsAndPlayOnAwakePlaysOnEveryEnable) {
    auto* src = Source(Level(0.25f, 10.0f));
    src->playOnAwake = true;
    // The flag was set on a source that already existed, so it is switched off and on to give it a
    // new enable to act on.
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(Render(0.05f).back(), 0.25f, 1e-6f);

    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    Render(0.05f);
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
    {
        // Both calls are refused with one warning each, and nothing is kept for later. The braces
        // end the capture before the object is switched on again.
        LogCapture log;
        src->Play();
        src->PlayOneShot(src->clip);
        EXPECT_EQ(log.Count(LogLevel::Warning, "AudioSource: can not play a disabled audio source"), 2);
    }
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);

    // No Play call follows: activating the object is itself an enable, so playOnAwake starts the
    // sound a second time.
    src->gameObject()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(Render(0.05f).back(), 0.25f, 1e-6f);

    // The step lets the destruction take place and the render lets the voice run out; only then
    // must the mixer be empty.
    Destroy(src->gameObject());
    Step();
    Render(0.05f);
    EXPECT_EQ(module->MixerVoices(), 0);
}

TEST_F(AudioSourceLifecycle, ClonesStartSilentWithTheirOwnPlayback) {
    auto* src = Source(Level(0.25f, 10.0f));
    src->Play();
    // Cloned while the original is sounding, which must not carry over. The copy's Stop must not
    // reach the original either, and the level of 0.25 shows that exactly one of the two is heard.
    auto* copy = Instantiate(src->gameObject())->GetComponent<AudioSource>();
    EXPECT_FALSE(copy->isPlaying());
    copy->Play();
    copy->Stop();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(Render(0.05f).back(), 0.25f, 1e-6f);
}
