/*
 * Checks that the follow camera keeps two things apart: the follow point, which trails the target,
 * and the shake that is laid on top of it. Each step moves the point and then places the camera
 * there, with noise and any outside offset and roll added. The tests compare the camera's position
 * with FollowPoint to show that shake never feeds back into the follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

using namespace eng;

namespace {

class PlatformFollowCamera : public testsupport::WorldTest {
protected:
    void SetUp() override {
        target = world.CreateObject("Player");
        // Away from the origin, so a camera that never moved could not pass.
        target->SetPosition({3, -2, 0});
        auto* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        follow = cam->AddComponent<FollowCamera>();
        follow->target = target;
        follow->damping = 0.2f;
    }
    Vec3 CamPos() const { return follow->gameObject()->position(); }
    float Roll() const { return follow->gameObject()->eulerAngles().z; }

    Scene* scene = world.CreateScene("Test");
    SceneObject* target = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(PlatformFollowCamera, StartsOnTheTargetAndFollowsWithDamping) {
    Step();
    // Exact equality: the first step jumps straight to the target, and damping applies only to
    // later moves.
    EXPECT_EQ(CamPos(), (Vec3{3, -2, -10}));
    target->SetPosition({13, -2, 0});
    Step();
    float x1 = CamPos().x;
    EXPECT_GT(x1, 3.0f);
    EXPECT_LT(x1, 13.0f);  // lags behind
    Step(96);              // three seconds: well past the time constant
    EXPECT_NEAR(CamPos().x, 13.0f, 1e-3f);
    EXPECT_FLOAT_EQ(CamPos().z, -10.0f);
}

TEST_F(PlatformFollowCamera, ZeroNoiseIsStill) {
    // The second argument stays above zero, so an amplitude of 0 alone must stop the noise.
    follow->SetNoise(0, 5);
    Step();
    for (int i = 0; i < 64; ++i) {
        Step();
        EXPECT_EQ(CamPos(), (Vec3{3, -2, -10}));
        EXPECT_EQ(Roll(), 0.0f);
    }
}

TEST_F(PlatformFollowCamera, NoiseShakesAroundTheFollowPointAndScalesWithAmplitude) {
    // Returns the largest offset and tilt seen over 128 frames. The offset is taken from the
    // follow point, not the target, so a lag in the follow would not count as shake.
    auto maxOffset = [&](float amplitude) {
        follow->SetNoise(amplitude, 3);
        float worst = 0, worstRoll = 0;
        for (int i = 0; i < 128; ++i) {
            Step();
            Vec3 d = CamPos() - follow->FollowPoint();
            worst = std::max(worst, std::hypot(d.x, d.y));
            // A small negative tilt can come back as an angle just below 360: 357 has to count as
            // 3 degrees, not as a huge roll.
            float r = Roll() > 180 ? Roll() - 360 : Roll();
            worstRoll = std::max(worstRoll, std::abs(r));
        }
        return std::pair{worst, worstRoll};
    };
    Step();
    auto [weak, weakRoll] = maxOffset(0.2f);
    auto [strong, strongRoll] = maxOffset(2.0f);
    EXPECT_GT(weak, 0.01f);
    EXPECT_GT(weakRoll, 0.01f);
    // The amplitude is ten times as large but only three times the shake is asked for, since the
    // peak caught in a limited run of frames varies.
    EXPECT_GT(strong, weak * 3);
    EXPECT_GT(strongRoll, weakRoll * 3);
    // The 1.5 leaves room for both axes peaking together: each at amplitude * noisePosition would
    // give a length of 1.414 times that.
    EXPECT_LT(strong, 2.0f * follow->noisePosition * 1.5f);
    // The shake never builds up into the follow: still the target's point.
    EXPECT_EQ(follow->FollowPoint(), (Vec3{3, -2, -10}));
    // Back to zero: exactly on the follow point again, upright.
    follow->SetNoise(0, 3);
    Step();
    EXPECT_EQ(CamPos(), (Vec3{3, -2, -10}));
    EXPECT_EQ(Roll(), 0.0f);
}

TEST_F(PlatformFollowCamera, AnOutsideShakersOffsetAndTiltGoOnTopOfTheFollowUntilCleared) {
    Step();
    // Driving finds the follow camera that moves a given object; the target is followed but not
    // driven, so it has none.
    EXPECT_EQ(FollowCamera::Driving(follow->gameObject()), follow);
    EXPECT_EQ(FollowCamera::Driving(target), nullptr);
    follow->SetExtraOffset({0.5f, -0.25f, 0});
    follow->SetExtraRoll(4);
    Step();
    EXPECT_EQ(CamPos(), (Vec3{3.5f, -2.25f, -10}));
    EXPECT_FLOAT_EQ(Roll(), 4);
    EXPECT_EQ(follow->FollowPoint(), (Vec3{3, -2, -10})) << "the follow itself is untouched";
    follow->SetExtraOffset({});
    follow->SetExtraRoll(0);
    Step();
    EXPECT_EQ(CamPos(), (Vec3{3, -2, -10}));
    EXPECT_EQ(Roll(), 0.0f);
}

TEST_F(PlatformFollowCamera, DrivesTheMainCameraFromAnotherObject) {
    auto* rig = world.CreateObject("Rig");
    auto* f2 = rig->AddComponent<FollowCamera>();
    f2->target = target;
    f2->offset = {1, 1, -10};
    // Switched off so that only the rig's component moves the camera. The rig has no Camera of its
    // own, so the main camera goes to the target plus the offset, (3 + 1, -2 + 1, -10), while the
    // rig stays where it is.
    follow->SetEnabled(false);
    Step();
    EXPECT_EQ(follow->gameObject()->position(), (Vec3{4, -1, -10}));
    EXPECT_EQ(rig->position(), (Vec3{0, 0, 0}));
}

}  // namespace
