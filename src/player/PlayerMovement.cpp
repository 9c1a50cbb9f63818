/*
 * Turns the joystick's axes into a body movement on each physics step, scaled by `currentSpeed`.
 * That one value is shared: Start sets it, ChangeSpeed replaces it, and a running curve task
 * rewrites it every frame, so the last writer wins.
 */
#include "player/PlayerMovement.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {
using namespace eng;

void PlayerMovement::Fields(FieldVisitor& v) {
    v("startSpeed", startSpeed, NonNegative(kMaxSpeed));
}

void PlayerMovement::Awake() {
    rb = GetComponent<Rigidbody2D>();
}

void PlayerMovement::Start() {
    // The search includes inactive objects, since the joystick may be switched off until the next
    // line shows it.
    joystick = FindObjectOfType<OnScreenJoystick>(true);
    if (joystick) joystick->gameObject()->SetActive(true);
    currentSpeed = startSpeed;
}

Vec2 PlayerMovement::Movement() const {
    if (!joystick || !joystick->gameObject()->activeInHierarchy()) return {0, 0};
    return {joystick->Horizontal(), joystick->Vertical()};
}

void PlayerMovement::FixedUpdate() {
    if (!rb) return;
    // Full push at speed 5 with a 0.02 s step moves the body 0.1 units.
    Vec2 next = rb->position() + Movement() * currentSpeed * Time().fixedDeltaTime;
    rb->MovePosition(next);
}

Task PlayerMovement::ChangeSpeedWithCurveCoroutine(Curve curve) {
    // Each frame multiplies this fixed base; scaling `currentSpeed` itself would compound the
    // curve from frame to frame.
    float currentSpeedBeforeCurve = currentSpeed;
    float currentTime = 0;
    for (;;) {
        float t = curve.Duration();
        // A curve of zero duration ends here at once, leaving the start speed.
        if (currentTime >= t) {
            currentSpeed = startSpeed;
            co_return;
        }
        currentTime += Time().deltaTime;
        currentSpeed = currentSpeedBeforeCurve * curve.Evaluate(currentTime);
        co_await NextFrame();
    }
}

}  // namespace game
