/*
 * Checks the audio mixer through its named parameters and through the samples it lets out. The
 * first test writes and reads parameters without any sound; the other two play a looping source,
 * set parameters and measure what is rendered. All of them go through the one mixer, so a value
 * set for one case is still there for the next unless it is overwritten or reset. A change also
 * takes rendered time to settle, so the levels are read late in a block.
 */
#include "platform/core/Log.h"
#include "support/AudioFixture.h"

using namespace eng;
using audiotest::AudioTest;

class AudioMixerParams : public AudioTest {};
class AudioMixerGain : public AudioTest {};
class AudioMixerLowpass : public AudioTest {};

TEST_F(AudioMixerParams, SetGetClampAndRefuseUnknownNames) {
    struct Case {
        const char* name;
        float set, expect;
    };
    // SetFloat returns true for a value outside the range and stores the nearest limit: 40 dB
    // reads back as 20, and a cut-off of 0 Hz as 10.
    const Case cases[] = {
        {"Master Volume", -12.5f, -12.5f},
        {"Master Volume", 40.0f, 20.0f},
        {"Fade In Volume", -99999.0f, -80.0f},  // the floor: silence
        {"Ambience Lowpass Cutoff Frequency", 1125.0f, 1125.0f},
        {"Entities Lowpass Cutoff Frequency", 50000.0f, 22000.0f},
        {"SFX Lowpass Cutoff Frequency", 0.0f, 10.0f},
    };
    AudioMixer& m = AudioMixer::Main();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.set));
        EXPECT_TRUE(m.SetFloat(c.name, c.set));
        // A value that no row expects, so a GetFloat that reports success without writing is
        // caught.
        float got = 1234;
        EXPECT_TRUE(m.GetFloat(c.name, got));
        EXPECT_FLOAT_EQ(got, c.expect);
    }
    // Names are matched whole and by case: "master volume" differs only in its capitals, and
    // "Lowpass" is merely a part of three real names. A refused read must leave the caller's
    // variable alone.
    LogCapture log;
    float untouched = 7;
    EXPECT_FALSE(m.GetFloat("master volume", untouched));
    EXPECT_EQ(untouched, 7);
    EXPECT_FALSE(m.SetFloat("Lowpass", 1));
    EXPECT_TRUE(log.Has("AudioMixer: no exposed parameter named \"Lowpass\""));
    // Every asset of the type addresses the one mixer.
    AudioMixer other;
    float v = 0;
    other.GetFloat("Ambience Lowpass Cutoff Frequency", v);
    EXPECT_FLOAT_EQ(v, 1125.0f);
}

TEST_F(AudioMixerGain, DecibelsScaleTheRenderedOutput) {
    struct Case {
        float masterDb, fadeDb, gain;
    };
    // The two volumes add in decibels, so their gains multiply: -6.0206 dB halves the level, and
    // twice that gives 0.25. By the formula -80 dB would still be 0.0001, but the floor counts as
    // true silence, hence a gain of 0.
    const Case cases[] = {
        {0, 0, 1.0f},       {-6.0206f, 0, 0.5f},         {-20, 0, 0.1f},
        {6.0206f, 0, 2.0f}, {-6.0206f, -6.0206f, 0.25f}, {-80, 0, 0.0f},
        {0, -80, 0.0f},     {0, -99999, 0.0f},
    };
    auto* src = Source(Level(0.25f, 10.0f), AudioGroup::Master, true);
    Step();
    src->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.masterDb) + " dB + " + std::to_string(c.fadeDb) + " dB");
        AudioMixer::Main().SetFloat("Master Volume", c.masterDb);
        AudioMixer::Main().SetFloat("Fade In Volume", c.fadeDb);
        auto out = Render(0.05f);  // the gain ramps over the first block, then holds
        const float expect = 0.25f * c.gain;
        EXPECT_NEAR(out[out.size() - 2], expect, 1e-5f);
        EXPECT_NEAR(out.back(), expect, 1e-5f);  // both channels
        // Exact zeros are asked for only past the start of the block, where the ramp down from the
        // case before may still sound.
        if (c.gain == 0) {
            EXPECT_EQ(Peak(out, 512), 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(-6.0206f), 0.5f);
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
}

TEST_F(AudioMixerLowpass, AttenuatesHighTonesOfItsOwnGroupOnly) {
    struct Case {
        AudioGroup group;
        const char* param;
        float toneHz, cutoffHz;
        bool attenuated;
    };
    const Case cases[] = {
        {AudioGroup::SFX, "SFX Lowpass Cutoff Frequency", 10000, 1125, true},
        {AudioGroup::SFX, "SFX Lowpass Cutoff Frequency", 200, 1125, false},
        {AudioGroup::Ambience, "Ambience Lowpass Cutoff Frequency", 10000, 1125, true},
        {AudioGroup::Entities, "Entities Lowpass Cutoff Frequency", 10000, 1125, true},
        {AudioGroup::Entities, "Entities Lowpass Cutoff Frequency", 200, 1125, false},
        {AudioGroup::Ambience, "Ambience Lowpass Cutoff Frequency", 10000, 22000, false},  // open
        {AudioGroup::Ambience, "SFX Lowpass Cutoff Frequency", 10000, 1125, false},        // another group's
        {AudioGroup::Master, "SFX Lowpass Cutoff Frequency", 10000, 1125, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " at " + std::to_string(c.cutoffHz) + " Hz, tone " +
                     std::to_string(c.toneHz) + " Hz in group " + AudioGroupNames()[size_t(c.group)]);
        // Opens the cut-offs that earlier rows left low, so each result depends on the one
        // parameter its own row sets.
        AudioMixer::ResetParameters();
        // 441 samples hold whole cycles of both tones, so the loop is seamless.
        auto* src = Source(Tone(c.toneHz, 0.01f, 0.5f), c.group, true);
        Step();
        AudioMixer::Main().SetFloat(c.param, c.cutoffHz);
        src->Play();
        auto out = Render(0.4f);  // the cut-off glides for some milliseconds; measure the settled part
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, so 0 dB means the tone came
        // through untouched. The -30 dB bound below asks for an RMS under about 0.011.
        const double db = 20 * std::log10(Rms(out, size_t(0.2 * kRate)) / (0.5 / std::numbers::sqrt2));
        if (c.attenuated) {
            EXPECT_LT(db, -30.0);
        } else {
            EXPECT_NEAR(db, 0.0, 1.0);
        }
        src->Stop();
        // Lets the stopped voice run out, so that it can not sound into the next case's
        // measurement.
        Render(0.05f);
    }
}
