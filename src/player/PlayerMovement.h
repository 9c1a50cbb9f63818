#pragma once
// Moves the player with the on-screen joystick at its current speed, and owns that speed: water slows it,
// items boost it along a curve. Other behaviours find the player as the object that carries this.
#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"

namespace eng {
class Rigidbody2D;
class OnScreenJoystick;
}  // namespace eng

namespace game {

class PlayerMovement : public eng::Behaviour {
public:
    eng::Ref<eng::Rigidbody2D> rb;
    // Box2D moves a body at most 2 units a physics step (0.02 s): faster would only pass through walls.
    static constexpr double kMaxSpeed = 100;
    float startSpeed = 5;
    float currentSpeed = 5;
    eng::Ref<eng::OnScreenJoystick> joystick;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // The steering input: the joystick's axes as it reports them, or zero while its object is inactive.
    eng::Vec2 Movement() const;
    float StartSpeed() const { return startSpeed; }
    float CurrentSpeed() const { return currentSpeed; }
    void ChangeSpeed(float speed) { currentSpeed = speed; }
    // The speed-curve task, not started: the caller runs it on a behaviour of its own.
    eng::Task ChangeSpeedWithCurveCoroutine(eng::Curve multiplierSpeedCurve);
};

}  // namespace game
