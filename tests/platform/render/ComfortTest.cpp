// The comfort options as the engine's components apply them: the shake's strength on the follow camera,
// reduced flashes on lights, flash images and the post effect's pulse, reduced grain and tint on the post
// effect.
#include <cmath>
#include <functional>

#include "platform/app/Comfort.h"
#include "platform/camera/FollowCamera.h"
#include "platform/render/Light2D.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/RenderFixture.h"

using namespace eng;
using rendertest::Rgba;

namespace {
class PlatformComfort : public rendertest::RenderTest {
protected:
    // A full-screen image over a black screen, as the jumpscare's flash is made.
    Image* FullScreenImage(Color c, bool flash) {
        auto* root = world.CreateObject("Canvas");
        root->AddComponent<Canvas>()->referenceHeight = float(kH);
        auto* o = world.CreateObject("Flash", root);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* img = o->AddComponent<Image>();
        img->color = c;
        img->flash = flash;
        return img;
    }
    // The centre pixel of the next frame.
    Rgba Centre() {
        Step();
        return Pixel(kW / 2, kH / 2);
    }
};

// Camera offsets from the follow point over two seconds of a shake at full amplitude, at a shake strength.
std::vector<Vec3> ShakeOffsets(float strength) {
    ResetComfort();
    Comfort().shakeStrength = strength;
    Time().Reset();
    World world;
    world.CreateScene("Test");
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* follow = cam->AddComponent<FollowCamera>();
    follow->SetNoise(1.5f, 3);
    std::vector<Vec3> out;
    for (int i = 0; i < 64; ++i) {
        world.Frame(1.0f / 32);
        Vec3 d = cam->position() - follow->FollowPoint();
        float roll = cam->eulerAngles().z;
        out.push_back({d.x, d.y, roll > 180 ? roll - 360 : roll});
    }
    EXPECT_EQ(follow->noiseAmplitude, 1.5f);  // the authored channel is untouched
    ResetComfort();
    return out;
}
}  // namespace

TEST_F(PlatformComfort, ShakeStrengthScalesTheCameraShakeDownToStill) {
    const auto full = ShakeOffsets(1);
    float biggest = 0;
    for (const Vec3& v : full) biggest = std::max(biggest, std::hypot(v.x, v.y));
    ASSERT_GT(biggest, 0.1f);
    for (float strength : {0.0f, 0.25f, 0.5f}) {
        SCOPED_TRACE(strength);
        const auto scaled = ShakeOffsets(strength);
        for (size_t i = 0; i < full.size(); ++i) {
            EXPECT_NEAR(scaled[i].x, full[i].x * strength, 1e-4f);
            EXPECT_NEAR(scaled[i].y, full[i].y * strength, 1e-4f);
            EXPECT_NEAR(scaled[i].z, full[i].z * strength, 1e-3f);
        }
    }
    // Out of range is held in range.
    Comfort().shakeStrength = 3;
    EXPECT_EQ(Comfort().ShakeScale(), 1.0f);
    Comfort().shakeStrength = -1;
    EXPECT_EQ(Comfort().ShakeScale(), 0.0f);
}

TEST_F(PlatformComfort, ReducedFlashesMakeLightsFlickerAQuarterAsDeep) {
    Light2D light;
    light.intensity = 0.9f;
    light.flicker = 0.8f;
    double deepest = 0;
    for (double t = 0; t < 4; t += 0.05) {
        Comfort().reducedFlashes = false;
        const float full = light.CurrentIntensity(t);
        Comfort().reducedFlashes = true;
        const float reduced = light.CurrentIntensity(t);
        EXPECT_NEAR(0.9f - reduced, 0.25f * (0.9f - full), 1e-5f) << t;
        deepest = std::max(deepest, double(0.9f - full));
    }
    EXPECT_GT(deepest, 0.3);  // the light does dip
}

TEST_F(PlatformComfort, ReducedFlashesDimFlashImagesOnly) {
    Install();
    MakeCamera();
    struct Case {
        bool flash, reduced;
        int level;  // of 255, the image's alpha 0.9 over black
    };
    const Case cases[] = {{true, false, 230}, {true, true, 46}, {false, true, 230}, {false, false, 230}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flash ? "flash" : "plain image") + (c.reduced ? ", reduced" : ", full"));
        Image* img = FullScreenImage({1, 1, 1, 0.9f}, c.flash);
        Comfort().reducedFlashes = c.reduced;
        Rgba p = Centre();
        EXPECT_NEAR(p.g, c.level, 3);
        Destroy(img->gameObject()->Parent());
        Step();
    }
}

TEST_F(PlatformComfort, ReducedChaseEffectThinsTintAndGrainAndReducedFlashesThePulse) {
    Install();
    MakeCamera({0, 0, -10}, 5, {0.5f, 0.5f, 0.5f, 1});
    auto* vol = world.CreateObject("Monster Chase Post Processing")->AddComponent<PostProcessVolume>();
    vol->vignette = 0;
    auto render = [&](std::function<void()> options) {
        ResetComfort();
        options();
        Time().Reset();  // the pulse follows the clock: the same moment for every case
        Step();
        return module->FramePixels();
    };
    auto mean = [&](const std::vector<uint8_t>& px, int channel) {
        double sum = 0;
        for (size_t i = size_t(channel); i < px.size(); i += 4) sum += px[i];
        return sum / double(px.size() / 4);
    };
    auto spread = [&](const std::vector<uint8_t>& px) {
        const double m = mean(px, 1);
        double sum = 0;
        for (size_t i = 1; i < px.size(); i += 4) sum += (px[i] - m) * (px[i] - m);
        return std::sqrt(sum / double(px.size() / 4));
    };
    const double gray = 127.5;

    // Tint: a red wash takes green away.
    vol->tint = {1, 0, 0, 0.5f};
    vol->grain = 0;
    vol->chromatic = 0;
    const double tintFull = gray - mean(render([] {}), 1);
    const double tintReduced = gray - mean(render([] { Comfort().reducedPostGrain = true; }), 1);
    const double tintOtherOption = gray - mean(render([] { Comfort().reducedFlashes = true; }), 1);
    EXPECT_GT(tintFull, 30);
    EXPECT_NEAR(tintReduced / tintFull, ComfortOptions::kReducedPost, 0.06);
    EXPECT_NEAR(tintOtherOption, tintFull, 1.0);

    // Grain: the spread of the pixels.
    vol->tint = {0, 0, 0, 0};
    vol->grain = 1;
    const double grainFull = spread(render([] {}));
    const double grainReduced = spread(render([] { Comfort().reducedPostGrain = true; }));
    EXPECT_GT(grainFull, 2);
    EXPECT_LT(grainReduced, 0.5 * grainFull);

    // The red pulse, which comes with the colour split: a flash.
    vol->grain = 0;
    vol->chromatic = 1;
    const double pulseFull = mean(render([] {}), 0) - mean(render([] {}), 1);
    const double pulseReduced = mean(render([] { Comfort().reducedFlashes = true; }), 0) -
                                mean(render([] { Comfort().reducedFlashes = true; }), 1);
    EXPECT_GT(pulseFull, 15);
    EXPECT_NEAR(pulseReduced / pulseFull, ComfortOptions::kReducedFlash, 0.08);
}
