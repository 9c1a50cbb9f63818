/*
 * Steers the player through the joystick's bot input and checks where it gets to and how fast. The
 * tests make the player first and step the world once before they act, then read position or speed
 * after a counted number of frames, 32 to the second. The speed test hosts its coroutines on a
 * separate object, so it can stop them between cases without touching the player.
 */
#include "PlayerFixture.h"
#include "platform/core/Curve.h"

using namespace eng;
using namespace playertest;

class PlayerMovementTest : public PlayerTest {};

TEST_F(PlayerMovementTest, InactiveJoystickGivesNoMovement) {
    auto* p = MakePlayer();
    Step();
    joystick->SetBotInput({1, 0});
    Step();
    EXPECT_EQ(movement->Movement(), Vec2(1, 0));
    joystickObject->SetActive(false);
    // No frame runs in between: the movement has to read zero as soon as the joystick's object is
    // inactive.
    EXPECT_EQ(movement->Movement(), Vec2(0, 0));
    Vec3 before = p->position();
    Step(16);
    EXPECT_NEAR(p->position().x, before.x, 1e-4);
}

TEST_F(PlayerMovementTest, DiagonalStickIsNotNormalised) {
    auto* p = MakePlayer();
    Step();
    joystick->SetBotInput({0.6f, 0.6f});
    Step(1);
    Vec3 a = p->position();
    Step(32);
    Vec3 b = p->position();
    float speed = (b - a).Magnitude();  // one second
    // The stick's length is sqrt(0.36 + 0.36) = 0.8485, so the player covers about 4.24 units; a
    // normalised stick would give 5, outside the tolerance.
    EXPECT_NEAR(speed, 5 * 0.8485f, 0.1f);
}

TEST_F(PlayerMovementTest, WallsStopThePlayer) {
    auto* p = MakePlayer();
    MakeWall({2, 0}, {1, 4});
    Step();
    joystick->SetBotInput({1, 0});
    Step(64);
    // The wall's near face is at 2 - 0.5 = 1.5. Unhindered at speed 5, these two seconds would
    // carry the player 10 units.
    EXPECT_LT(p->position().x, 1.5f - 0.4f + 0.05f);
    EXPECT_GT(p->position().x, 0.9f);
}

namespace {
class CurveRunner : public Behaviour {};
}  // namespace

TEST_F(PlayerMovementTest, SpeedCurveTask) {
    MakePlayer();
    auto* runner = world.CreateObject("Item")->AddComponent<CurveRunner>();
    Step();
    struct Case {
        const char* name;
        float startSpeed;
        Curve curve;
        int frames;
        float expect;
    } cases[] = {
        {"ends at time 0: start speed at once", 2.5f, Curve::Constant(0, 0, 3), 0, 5},
        {"doubles while it runs", 5, Curve::Constant(0, 1, 2), 8, 10},
        {"returns to the start speed, not the speed before", 2.5f, Curve::Constant(0, 0.25f, 2), 16, 5},
        {"while slowed: scales the slowed speed", 2.5f, Curve::Constant(0, 1, 2), 4, 5},
    };
    for (auto& c : cases) {
        movement->ChangeSpeed(c.startSpeed);
        runner->StartCoroutine(movement->ChangeSpeedWithCurveCoroutine(c.curve));
        Step(c.frames);
        EXPECT_FLOAT_EQ(movement->CurrentSpeed(), c.expect) << c.name;
        runner->StopAllCoroutines();
    }
    // Two at once: the second starts from the boosted speed; whichever ends last leaves the start speed.
    movement->ChangeSpeed(5);
    runner->StartCoroutine(movement->ChangeSpeedWithCurveCoroutine(Curve::Constant(0, 0.5f, 2)));
    Step(2);
    runner->StartCoroutine(movement->ChangeSpeedWithCurveCoroutine(Curve::Constant(0, 1, 2)));
    // The first curve makes 5 into 10 and the second doubles that to 20.
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 20);
    Step(1);
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 20);
    Step(40);
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 5);
}
