#include <functional>

#include "audio/AudioManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Spatial.h"
#include "platform/camera/Camera.h"
#include "support/AudioFixture.h"

using namespace eng;
using audiotest::AudioTest;

namespace {
// A listener at the origin and placed sources of a constant level, so each channel's gain reads straight off
// the rendered samples.
class SpatialTest : public AudioTest {
protected:
    static constexpr float kLevel = 0.25f;

    SpatialTest() {
        listener = world.CreateObject("Listener");
        listener->AddComponent<AudioListener>();
        clip = Level(kLevel, 4.0f);
    }
    AudioSource* Placed(Vec2 at, float nearD = 4, float farD = 32) {
        auto* s = Source(clip, AudioGroup::Master, true);
        s->spatial = true;
        s->nearDistance = nearD;
        s->farDistance = farD;
        s->gameObject()->SetPosition({at.x, at.y, 0});
        return s;
    }
    struct Channels {
        double left, right;
    };
    // Renders long enough for the gains to settle (they ramp over one block) and reads the last frame.
    Channels Heard() {
        auto out = Render(0.05f);
        return {out[out.size() - 2] / kLevel, out.back() / kLevel};
    }
    static double Db(double ratio) { return 20 * std::log10(ratio); }

    SceneObject* listener = nullptr;
    AudioClip* clip = nullptr;
};
}  // namespace

class AudioSpatialRolloff : public SpatialTest {};
class AudioSpatialPan : public SpatialTest {};
class AudioSpatialRange : public SpatialTest {};
class AudioSpatialListener : public SpatialTest {};

TEST_F(AudioSpatialRolloff, TwiceAsFarIsSixDecibelsQuieterUntilTheFadeNearFar) {
    struct Case {
        float distance;
        double gain;  // of the source's own volume, both channels (straight ahead)
    };
    // near 4, far 32: 1 up to near, then near / d, and the last quarter (25..32) fades to silence.
    const Case cases[] = {{0, 1}, {2, 1}, {4, 1}, {8, 0.5}, {16, 0.25}, {20, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto* src = Placed({0, c.distance});
        src->Play();
        Channels h = Heard();
        EXPECT_NEAR(h.left, c.gain, 1e-4);
        EXPECT_NEAR(h.right, c.gain, 1e-4);
        src->Stop();
        Render(0.05f);
    }
    // The doubling, rendered side by side at any distance past near and short of the fade.
    for (float d : {5.0f, 6.0f, 9.5f, 12.0f}) {
        SCOPED_TRACE(d);
        auto* a = Placed({0, d});
        a->Play();
        const double nearLevel = Heard().left;
        a->gameObject()->SetPosition({0, 2 * d, 0});
        const double farLevel = Heard().left;
        EXPECT_NEAR(Db(farLevel / nearLevel), -6.0206, 0.01);
        a->Stop();
        Render(0.05f);
    }
    // In the fade the level keeps falling, smoothly, to nothing at far.
    double last = 1;
    for (float d = 24; d < 32; d += 0.5f) {
        SCOPED_TRACE(d);
        auto* s = Placed({0, d});
        s->Play();
        const double g = Heard().left;
        EXPECT_LT(g, last);
        EXPECT_GT(g, 0.0);
        last = g;
        s->Stop();
        Render(0.05f);
    }
    EXPECT_LT(last, 0.002);
}

TEST_F(AudioSpatialPan, TheNearerEarIsLouderAndTheMiddleIsUnity) {
    struct Case {
        Vec2 at;
        bool leftLouder, rightLouder;
    };
    const Case cases[] = {
        {{-10, 0}, true, false}, {{10, 0}, false, true},  {{-6, 6}, true, false},
        {{6, -6}, false, true},  {{0, 10}, false, false}, {{0, -10}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        auto* src = Placed(c.at);
        src->Play();
        Channels h = Heard();
        const double attenuation = spatial::Attenuation(c.at.Magnitude(), 4, 32);
        if (c.leftLouder) {
            EXPECT_GT(Db(h.left / h.right), 6.0);
            EXPECT_NEAR(h.left, attenuation, 1e-4);  // the louder ear keeps the distance's level
        } else if (c.rightLouder) {
            EXPECT_GT(Db(h.right / h.left), 6.0);
            EXPECT_NEAR(h.right, attenuation, 1e-4);
        } else {
            EXPECT_NEAR(h.left, h.right, 1e-6);
            EXPECT_NEAR(h.left, attenuation, 1e-4);
        }
        src->Stop();
        Render(0.05f);
    }
    // Hard to one side, the far ear still hears a little; within the near distance the pan eases to the
    // middle.
    auto* side = Placed({-20, 0});
    side->Play();
    Channels h = Heard();
    EXPECT_GT(h.right, 0.0);
    EXPECT_LT(h.right, 0.25 * h.left);
    side->gameObject()->SetPosition({-1, 0, 0});
    h = Heard();
    EXPECT_EQ(h.left, 1.0);
    EXPECT_GT(h.right, 0.7);
}

TEST_F(AudioSpatialPan, StereoClipsKeepTheirChannelsUnderThePan) {
    // Left channel 0.2, right channel 0.1: a source on the left turns the right one down only.
    std::vector<float> lr;
    for (int i = 0; i < kRate; ++i) lr.insert(lr.end(), {0.2f, 0.1f});
    auto* src = Source(Keep(AudioClip::Create("stereo", lr, 2)), AudioGroup::Master, true);
    src->spatial = true;
    src->gameObject()->SetPosition({-8, 0, 0});
    src->Play();
    auto out = Render(0.05f);
    const float a = 0.5f;  // 4 / 8
    const SpatialGains pan = spatial::PanGains(-spatial::kMaxPan);
    EXPECT_NEAR(out[out.size() - 2], 0.2f * a * pan.left, 1e-5f);
    EXPECT_NEAR(out.back(), 0.1f * a * pan.right, 1e-5f);
}

TEST_F(AudioSpatialRange, BeyondFarIsSilenceAndNotMixedUntilItComesBack) {
    auto* src = Placed({0, 40});
    src->Play();
    auto out = Render(0.1f);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_EQ(module->MixerVoices(), 1);  // still held, so that it can come back in time
    EXPECT_EQ(module->SilentMixerVoices(), 1);
    EXPECT_TRUE(src->isPlaying());

    // Exactly at far: silent too.
    src->gameObject()->SetPosition({0, 32, 0});
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);

    // Walking into range: heard at the distance's level, and no longer skipped.
    src->gameObject()->SetPosition({0, 8, 0});
    EXPECT_NEAR(Heard().left, 0.5, 1e-4);
    EXPECT_EQ(module->SilentMixerVoices(), 0);

    // And out again: silent once the gain has ramped down, then skipped.
    src->gameObject()->SetPosition({33, 0, 0});
    Render(0.05f);
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
    EXPECT_EQ(module->SilentMixerVoices(), 1);
}

TEST_F(AudioSpatialRange, AClipSkippedOutOfRangeStillEndsOnTime) {
    // A 0.5 s one-shot beyond far is never mixed, yet its voice ends when the clip would have.
    auto* src = Placed({0, 50});
    src->loop = false;
    src->PlayOneShot(Level(kLevel, 0.5f));
    Render(0.25f);
    EXPECT_EQ(module->MixerVoices(), 1);
    Render(0.3f);
    EXPECT_EQ(module->MixerVoices(), 0);
}

TEST_F(AudioSpatialRange, PlaybacksAtAPointStayThereWhileTheOthersFollowTheObject) {
    auto* src = Placed({0, 8});
    src->loop = false;
    src->PlayOneShot(clip, 1.0f, Placement::At({0, 40}));  // out of hearing, wherever the object goes
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
    src->gameObject()->SetPosition({0, 0, 0});
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
    src->PlayOneShot(clip);  // at the object, now on the listener
    EXPECT_NEAR(Heard().left, 1.0, 1e-4);
    src->gameObject()->SetPosition({0, 16, 0});
    EXPECT_NEAR(Heard().left, 0.25, 1e-4);

    auto* main = Placed({0, 0});
    main->Play(Placement::At({0, 8}));
    main->gameObject()->SetPosition({0, 40, 0});
    EXPECT_NEAR(Heard().left, 0.25 + 0.5, 1e-4);
}

TEST_F(AudioSpatialRange, APlaybackOnTheListenerIsHeardUnplaced) {
    auto* src = Placed({0, 16});
    src->loop = false;
    src->PlayOneShot(clip, 1.0f, Placement::OnListener());
    src->PlayOneShot(clip);
    EXPECT_NEAR(Heard().left, 1.0 + 0.25, 1e-4);
}

TEST_F(AudioSpatialRange, PlacedCatalogueSoundsAreHeardFromTheirPointAndOnTheListenerWithout) {
    game::Sound placed;
    placed.name = "Splash";
    placed.clips = {Level(kLevel, 1.0f)};
    placed.volume = placed.pitch = {1, 1};
    placed.spatial = true;
    placed.nearDistance = 2;
    placed.farDistance = 20;
    game::Sound flat = placed;
    flat.name = "Click";
    flat.spatial = false;
    auto* o = world.CreateObject("Audio");
    o->SetActive(false);
    o->SetPosition({100, 0, 0});  // the catalogue's own place never counts
    auto* am = o->AddComponent<game::AudioManager>();
    am->sfxMixerGroup = AudioGroup::Master;
    am->sounds = {placed, flat};
    o->SetActive(true);
    struct Case {
        const char* what;
        std::function<void()> play;
        double left;
    };
    const Case cases[] = {
        {"placed, 8 away",
         [&] {
             am->PlayOneShot("Splash", Vec2{0, 8});
         },
         0.25},
        {"placed, 4 away, restarted",
         [&] {
             am->Play("Splash", Vec2{0, 4});
         },
         0.5},
        {"placed, beyond far",
         [&] {
             am->Play("Splash", Vec2{0, 20});
         },
         0},
        {"placed, no point", [&] { am->PlayOneShot("Splash"); }, 1},
        {"unplaced, at a point",
         [&] {
             am->Play("Click", Vec2{0, 8});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.play();
        EXPECT_NEAR(Heard().left, c.left, 1e-4);
        for (auto& s : am->sounds)
            for (auto& src : s.sources) src->Stop();
        Render(0.05f);
    }
    EXPECT_EQ(am->Validate(), "");
    am->sounds[1].farDistance = 1;
    EXPECT_EQ(am->Validate(), "sounds[1].farDistance: must be greater than nearDistance");
}

TEST_F(AudioSpatialRange, UnplacedSourcesIgnoreDistanceAndPoints) {
    auto* src = Source(clip, AudioGroup::Master, true);
    src->gameObject()->SetPosition({-100, 0, 0});
    src->Play(Placement::At({500, 0}));
    Channels h = Heard();
    EXPECT_NEAR(h.left, 1.0, 1e-6);
    EXPECT_NEAR(h.right, 1.0, 1e-6);
}

TEST_F(AudioSpatialRange, FarMustLieBeyondNear) {
    AudioSource s;
    EXPECT_EQ(s.Validate(), "");
    s.farDistance = s.nearDistance;
    EXPECT_EQ(s.Validate(), "farDistance: must be greater than nearDistance");
    s.nearDistance = -1;
    EXPECT_EQ(s.Validate(), "nearDistance: must not be negative");
}

TEST_F(AudioSpatialListener, TheListenerMovesTheEarsAndTheCameraStandsInForIt) {
    auto* src = Placed({0, 0});
    src->Play();
    listener->SetPosition({8, 0, 0});  // the source is now 8 to the listener's left
    Channels h = Heard();
    EXPECT_NEAR(h.left, 0.5, 1e-4);
    EXPECT_LT(h.right, h.left);

    // Without a listener the main camera hears.
    listener->SetActive(false);
    auto* cam = world.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->SetPosition({0, 16, -10});
    h = Heard();
    EXPECT_NEAR(h.left, 0.25, 1e-4);
    EXPECT_NEAR(h.right, 0.25, 1e-4);

    // With neither, placed sources play as if on the listener.
    cam->SetActive(false);
    h = Heard();
    EXPECT_NEAR(h.left, 1.0, 1e-6);
    EXPECT_NEAR(h.right, 1.0, 1e-6);
}
