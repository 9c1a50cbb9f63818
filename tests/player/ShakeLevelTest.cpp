// Shakes on the camera as the levels author it (a follow camera, CameraShake and ScreenShakeController on the
// main camera): the noise channel's shake tilts the view, the key K's jolts add up and tilt it, and both
// leave the view upright and back on the player.
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "player/CameraShake.h"
#include "player/PlayerMovement.h"
#include "support/LevelWorld.h"

namespace {

class PlayerShakeInALevel : public leveltest::LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        Install(true);
        ASSERT_NE(Load("Yellow Halls", 3), nullptr);
        StepSeconds(2);  // the fade-in; the player stands
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        camera = cam->gameObject();
        shake = camera->GetComponent<game::CameraShake>();
        jolter = camera->GetComponent<game::ScreenShakeController>();
        follow = camera->GetComponent<eng::FollowCamera>();
        player = world.FindObjectOfType<game::PlayerMovement>()->gameObject();
        ASSERT_TRUE(shake && jolter && follow) << "the level's camera carries both shakers";
    }
    // The view's tilt in degrees, in (-180, 180].
    float Roll() const {
        float z = camera->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    float OffPlayer() const {
        return eng::Vec2::Distance(camera->position().xy(), (player->position() + follow->offset).xy());
    }
    struct Peak {
        float roll = 0, off = 0;
    };
    // The largest tilt and distance from the player over `seconds`.
    Peak Watch(float seconds) {
        Peak p;
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) {
            Step();
            p.roll = std::max(p.roll, std::fabs(Roll()));
            p.off = std::max(p.off, OffPlayer());
        }
        return p;
    }

    eng::SceneObject* camera = nullptr;
    eng::SceneObject* player = nullptr;
    game::CameraShake* shake = nullptr;
    game::ScreenShakeController* jolter = nullptr;
    eng::FollowCamera* follow = nullptr;
};

TEST_F(PlayerShakeInALevel, TheNoiseShakeTiltsTheView) {
    EXPECT_LT(std::fabs(Roll()), 1e-3f);
    shake->ShakeCamera(1.5f, 0.5f);  // the Almond Water's shake
    const Peak p = Watch(0.5f);
    EXPECT_GT(p.roll, 0.5f) << "the chase, item and kill shakes tilt as well as move";
    EXPECT_GT(p.off, 0.05f);
    Watch(0.5f);
    EXPECT_LT(std::fabs(Roll()), 1e-3f) << "upright again";
    EXPECT_LT(OffPlayer(), 1e-3f);
}

TEST_F(PlayerShakeInALevel, TheKeysJoltsAddUpAndTilt) {
    const float tilt = jolter->rotationMultiplier;
    ASSERT_GT(tilt, 0);
    Press(eng::Key::K);
    if (std::fabs(Roll()) > 1) Screenshot("shake_tilt");  // the jolt's first frames, tilted
    // Each frame adds one step of at most the power in x and y to the view's offset from the follow. The
    // camera shows a step a frame after it is made, so the power of the frame before bounds it (the power
    // only falls).
    float peakRoll = 0, farthest = 0;
    eng::Vec3 last = camera->position() - follow->FollowPoint();
    float earlierPower = jolter->shakePower;
    while (jolter->shakeTimeRemaining > 0) {
        const float bound = earlierPower * std::sqrt(2.0f) + 1e-4f;
        earlierPower = jolter->shakePower;
        Step();
        const eng::Vec3 off = camera->position() - follow->FollowPoint();
        EXPECT_LE(eng::Vec3::Distance(off, last), bound) << "a single step";
        last = off;
        farthest = std::max(farthest, std::hypot(off.x, off.y));
        peakRoll = std::max(peakRoll, std::fabs(Roll()));
    }
    // With this seed's draws the walk goes well past what any single jolt reaches.
    EXPECT_GT(farthest, 2 * std::sqrt(2.0f)) << "the jolts add up";
    EXPECT_GT(peakRoll, tilt / 3) << "up to the authored tilt";
    EXPECT_LE(peakRoll, tilt + 1e-3f);
    // The view eases back to the player, upright.
    Watch(1.5f);
    EXPECT_LT(std::fabs(Roll()), 1e-3f);
    EXPECT_LT(OffPlayer(), 0.01f);
}

}  // namespace
