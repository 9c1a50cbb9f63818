/*
 * Checks the fade-in and the restoring of lowpass cutoffs at level start, mostly by reading mixer
 * parameters after each frame and twice by measuring rendered sound. Resetter() sets the curve on
 * an inactive object and then activates it, which silences the fade parameter at once; the
 * following Step() calls run the fade and record or restore the cutoffs. The mixer's parameters
 * and AudioDataResetter::Run() both outlast a scene, which is what lets a later level get back the
 * values of the first.
 */
#include "audio/AudioDataResetter.h"
#include "support/AudioFixture.h"

using namespace eng;
using audiotest::AudioTest;
using game::AudioDataResetter;

namespace {
class ResetterTest : public AudioTest {
protected:
    AudioDataResetter* Resetter(const Curve& curve) {
        auto* o = world.CreateObject("Audio Data Resetter");
        o->SetActive(false);
        auto* r = o->AddComponent<AudioDataResetter>();
        // Has to be in place before activation, which starts the fade.
        r->audioFadeInCurve = curve;
        o->SetActive(true);
        return r;
    }
    static float Get(const std::string& name) {
        // A value no parameter here takes, so a failed read cannot pass for a real one.
        float v = 12345;
        EXPECT_TRUE(AudioMixer::Main().GetFloat(name, v)) << name;
        return v;
    }
    static float FadeIn() { return Get("Fade In Volume"); }
    static std::vector<float> Cutoffs() {
        std::vector<float> r;
        for (auto& p : AudioDataResetter::lowpassParams) r.push_back(Get(p));
        return r;
    }
    // Values go to lowpassParams by position, so `hz` may hold no more values than there are
    // parameters, three here.
    static void SetCutoffs(const std::vector<float>& hz) {
        for (size_t i = 0; i < hz.size(); ++i)
            AudioMixer::Main().SetFloat(AudioDataResetter::lowpassParams[i], hz[i]);
    }
};
}  // namespace

class AudioFadeIn : public ResetterTest {};
class AudioLowpassReset : public ResetterTest {};

TEST(AudioFadeInLevel, CurveValuesMapToDecibels) {
    struct Case {
        float value, db;
    };
    // The value is held to 0..1, then mapped to 20 * log10(0.0001 + 0.9999 * value). So 0.5 gives
    // a level of 0.50005, or -6.0197 dB, and 0 gives 0.0001, or -80 dB, rather than minus
    // infinity.
    const Case cases[] = {{0.0f, -80.0f},  {0.5f, -6.0197f}, {1.0f, 0.0f},
                          {-1.0f, -80.0f}, {3.0f, 0.0f},     {0.1f, -19.9922f}};
    for (const Case& c : cases) EXPECT_NEAR(AudioDataResetter::FadeDecibels(c.value), c.db, 1e-3f) << c.value;
}

TEST_F(AudioFadeIn, SilentAtCreationThenFollowsTheCurveToZeroDecibels) {
    struct Case {
        const char* what;
        Curve curve;
        std::vector<float> afterFrames;  // "Fade In Volume" after each frame, from the first
    };
    // The first frame already reads the curve at t = 1/32, where the linear curve is 1/32: about
    // -30.08 dB.
    const float lin1 = 20 * std::log10(0.0001f + 0.9999f / 32);
    // A curve whose time is over gives 0 dB whatever its last value: the single key of 0.3 at time
    // 0 never shows, and the empty curve ends at once too. Over 2 frames the linear curve is at
    // 0.5 after the first and at 1 after the second.
    const Case cases[] = {
        {"silent curve", Curve::Constant(0, 1, 0), {-80, -80}},
        {"half level", Curve::Constant(0, 1, 0.5f), {-6.0197f, -6.0197f}},
        {"ends at time 0", Curve({{0, 0.3f, 0, 0}}), {0, 0}},
        {"empty", Curve(), {0}},
        {"linear over 2 frames", Curve::Linear(0, 0, 2.0f / 32, 1), {-6.0197f, 0, 0}},
        {"linear over 1 s", Curve::Linear(0, 0, 1, 1), {lin1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parameters outlast each case, so the level an earlier one ended on must not be taken for
        // this one's.
        AudioMixer::ResetParameters();
        auto* r = Resetter(c.curve);
        EXPECT_EQ(FadeIn(), -80.0f);  // -99999 dB, at the mixer's floor
        for (size_t f = 0; f < c.afterFrames.size(); ++f) {
            Step();
            EXPECT_NEAR(FadeIn(), c.afterFrames[f], 1e-3f) << "frame " << f + 1;
        }
        // Removes the old resetter before the next case, so that two fades do not write the same
        // parameter.
        Destroy(r->gameObject());
        Step();
    }
}

TEST_F(AudioFadeIn, ReachesZeroDecibelsOnceTheCurveTimeHasPassedAndEnds) {
    Resetter(Curve::Linear(0, 0, 1, 1));
    // t = 31/32 gives a level of about 0.96875, or -0.276 dB, just inside the bounds below.
    Step(31);
    EXPECT_LT(FadeIn(), 0.0f);
    EXPECT_GT(FadeIn(), -0.3f);
    Step();  // t = 1 s: the curve's last value
    EXPECT_NEAR(FadeIn(), 0.0f, 1e-6f);
    Step();
    EXPECT_EQ(FadeIn(), 0.0f);
    EXPECT_EQ(world.RunningTaskCount(), 0u);
}

TEST_F(AudioFadeIn, TheRenderedLevelFollowsTheFade) {
    auto* src = Source(Level(0.5f, 10), AudioGroup::Ambience, true);
    src->Play();
    Resetter(Curve::Constant(0, 2, 0.5f));
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);  // silent from creation
    Step();
    EXPECT_NEAR(Render(0.05f).back(), 0.5f * 0.50005f, 1e-4f);
    // 65 frames in all, past the curve's 2 s: the fade ends at full level although the curve stays
    // at 0.5.
    Step(64);
    EXPECT_NEAR(Render(0.05f).back(), 0.5f, 1e-4f);
}

TEST_F(AudioLowpassReset, RecordsAtTheFirstLevelStartAndRestoresAtLaterOnes) {
    const std::vector<float> authored = {5000, 8000, 22000};
    SetCutoffs(authored);
    // Read after SetCutoffs, whose own writes also raise the version.
    const uint32_t before = AudioMixer::Version();
    Resetter(Curve::Linear(0, 0, 1, 1));
    Step();
    EXPECT_TRUE(AudioDataResetter::Run().lowpassFrequenciesAssigned);
    EXPECT_EQ(AudioDataResetter::Run().startingLowpassFrequencies, authored);
    EXPECT_EQ(Cutoffs(), authored);
    // Only the fade-in moved: creation and the first pass.
    EXPECT_EQ(AudioMixer::Version(), before + 2);

    // The exit door muffles everything; the next level loads.
    SetCutoffs({1125, 1125, 1125});
    // The first level's resetter leaves the changed cutoffs alone while it runs; they are still
    // 1125 after the next level's creation.
    Step(8);
    world.UnloadSceneNow(scene);
    scene = world.CreateScene("Level 2");
    Resetter(Curve::Linear(0, 0, 1, 1));
    EXPECT_EQ(FadeIn(), -80.0f);
    EXPECT_EQ(Cutoffs(), std::vector<float>(3, 1125.0f));  // restored at start, not at creation
    Step();
    EXPECT_EQ(Cutoffs(), authored);
    EXPECT_EQ(AudioDataResetter::Run().startingLowpassFrequencies, authored);

    // A third level whose mixer was changed otherwise still gets the first level's values.
    SetCutoffs({300, 300, 300});
    // The recorded values are kept from the first start on, so neither 300 nor 1125 replaces them.
    Resetter(Curve());
    Step();
    EXPECT_EQ(Cutoffs(), authored);
}

TEST_F(AudioLowpassReset, TheRestoredCutoffOpensTheMuffledGroupAgain) {
    // 10000 Hz for 0.01 s is 100 whole cycles, so the loop has no seam that would add other
    // frequencies.
    auto* tone = Tone(10000, 0.01f, 0.5f);
    auto* src = Source(tone, AudioGroup::SFX, true);
    src->Play();
    // The empty curve brings the fade to 0 dB in one frame, so only the filter shapes the level
    // measured.
    Resetter(Curve());
    // The cutoffs are recorded in this frame, so it must come before the muffling, or 1125 would
    // be kept as the value to restore.
    Step();
    SetCutoffs({1125, 1125, 1125});
    auto muffled = Render(0.3f);
    EXPECT_LT(Rms(muffled, size_t(0.2 * kRate)), 0.01);
    world.UnloadSceneNow(scene);
    scene = world.CreateScene("Level 2");
    src = Source(tone, AudioGroup::SFX, true);
    src->Play();
    Resetter(Curve());
    Step();
    auto open = Render(0.3f);
    // An unfiltered sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(Rms(open, size_t(0.2 * kRate)), 0.5 / std::numbers::sqrt2, 0.01);
}
