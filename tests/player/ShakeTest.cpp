/*
 * Checks two shakers by counted frames of 1/32 s: the camera shake by the amplitude it reports,
 * and the jolts by the power, offset and tilt they give a plain node. Expected values follow from
 * how far a linear fade has got after so many frames. The jolts also depend on the global comfort
 * settings, which one test changes and then resets for whatever runs after it.
 */
#include "PlayerFixture.h"
#include "platform/app/Comfort.h"
#include "platform/camera/FollowCamera.h"
#include "platform/input/Input.h"
#include "player/CameraShake.h"

using namespace eng;
using namespace playertest;

namespace {
class PlayerShake : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        auto* cam = world.CreateObject("Follow Camera");
        cam->AddComponent<FollowCamera>();
        shake = cam->AddComponent<game::CameraShake>();
        Step();
    }
    game::CameraShake* shake = nullptr;
};
}  // namespace

TEST_F(PlayerShake, FadesLinearly) {
    shake->ShakeCamera(1.5f, 0.5f);
    EXPECT_FLOAT_EQ(shake->Amplitude(), 1.5f);
    Step(8);  // 0.25 s
    EXPECT_NEAR(shake->Amplitude(), 0.75f, 1e-5);
    Step(8);
    EXPECT_EQ(shake->Amplitude(), 0);
    Step(4);
    EXPECT_EQ(shake->Amplitude(), 0);
}

TEST_F(PlayerShake, ALaterShakeReplacesTheRunningOne) {
    shake->ShakeCamera(2, 1);
    Step(8);
    EXPECT_NEAR(shake->Amplitude(), 1.5f, 1e-5);
    shake->ShakeCamera(1, 1);
    EXPECT_FLOAT_EQ(shake->Amplitude(), 1);
    // The fade restarts from the new values: 16 frames are half of the new one second, so 1 falls
    // to 0.5 and nothing remains of the first shake's 1.5.
    Step(16);
    EXPECT_NEAR(shake->Amplitude(), 0.5f, 1e-5);
}

TEST_F(PlayerShake, ZeroTimeHoldsTheIntensity) {
    shake->ShakeCamera(0.8f, 0);
    Step(20);
    EXPECT_FLOAT_EQ(shake->Amplitude(), 0.8f);
}

TEST_F(PlayerShake, KeyKJoltsAndTiltsTheNode) {
    auto* node = world.CreateObject("Shaken");
    auto* s = node->AddComponent<game::ScreenShakeController>();
    s->rotationMultiplier = 10;
    Step();
    Input::InjectKeyDown(Key::K);
    Step();
    Input::InjectKeyUp(Key::K);
    EXPECT_NEAR(s->shakeTimeRemaining, 0.5f - kDt, 1e-5);
    // The jolt has power 1 and lasts 0.5 s, so it fades by 2 a second: one frame leaves 1 - 2/32 =
    // 0.9375. The tilt limit falls in step, from 10 to 9.375.
    EXPECT_NEAR(s->shakePower, 1 - 2 * kDt, 1e-5);
    EXPECT_NEAR(s->shakeRotation, 10 - 20 * kDt, 1e-4);
    float tilt = node->eulerAngles().z;
    // A tilt to the negative side reads just below 360, such as 355 for -5, so it is turned back
    // into a signed angle.
    if (tilt > 180) tilt -= 360;
    EXPECT_LE(std::fabs(tilt), 10.0f);
    EXPECT_LE(node->position().xy().Magnitude(), 1.0f * std::sqrt(2.0f) + 1e-4f);
    Step(20);
    EXPECT_EQ(s->shakePower, 0);
    EXPECT_EQ(s->shakeRotation, 0);
    EXPECT_EQ(node->eulerAngles().z, 0);
}

TEST_F(PlayerShake, TheShakeStrengthScalesTheJoltDownToStill) {
    auto* node = world.CreateObject("Screen");
    auto* s = node->AddComponent<game::ScreenShakeController>();
    s->rotationMultiplier = 10;
    Step();
    for (float strength : {0.0f, 0.5f}) {
        SCOPED_TRACE(strength);
        eng::ResetComfort();
        eng::Comfort().shakeStrength = strength;
        // The distance below is measured from the origin, so each strength has to start there.
        node->SetPosition({0, 0, 0});
        float worst = 0, worstTilt = 0;
        s->StartShake(0.5f, 1);
        for (int i = 0; i < 20; ++i) {
            Step();
            worst = std::max(worst, node->position().xy().Magnitude());
            float tilt = node->eulerAngles().z;
            worstTilt = std::max(worstTilt, std::fabs(tilt > 180 ? tilt - 360 : tilt));
        }
        if (strength == 0) {
            EXPECT_EQ(worst, 0.0f);
            EXPECT_EQ(worstTilt, 0.0f);
        } else {
            EXPECT_GT(worst, 0.0f);
            EXPECT_LE(worstTilt, 10.0f * strength + 1e-4f);
        }
        EXPECT_EQ(s->shakePower, 0);  // it still fades on its own clock
    }
    eng::ResetComfort();
}
