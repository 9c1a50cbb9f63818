/*
 * Two independent camera shakes, both fading over time. CameraShake sets the follow camera's noise
 * amplitude and lowers it in Update. ScreenShakeController takes random steps in LateUpdate and
 * hands their sum and a tilt to the follow camera driving its node, or moves and turns the node
 * itself when there is none.
 */
#include "player/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Comfort.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace game {
using namespace eng;

namespace {
// Stops at the target instead of passing it: 0.05 towards 0 by 0.1 gives 0.
float MoveTowards(float v, float target, float delta) {
    if (v < target) return std::min(v + delta, target);
    return std::max(v - delta, target);
}
}  // namespace

void CameraShake::Awake() {
    followCamera = GetComponent<FollowCamera>();
}

void CameraShake::SetAmplitude(float a) {
    if (followCamera) followCamera->SetNoise(a, followCamera->noiseFrequency);
}

float CameraShake::Amplitude() const {
    return followCamera ? followCamera->noiseAmplitude : 0.0f;
}

void CameraShake::ShakeCamera(float intensity, float time) {
    SetAmplitude(intensity);
    startingIntensity = intensity;
    shakeTimerTotal = time;
    shakeTimer = time;
}

void CameraShake::Update() {
    // A shake started with time 0 also returns here, which keeps its amplitude and avoids dividing
    // by a zero total.
    if (shakeTimer <= 0) return;
    shakeTimer -= Time().deltaTime;
    // With 0.5 of 2 seconds left, f is 0.75 and a quarter of the intensity remains. The clamp
    // makes the last step, where the timer drops below 0, end at exactly 0.
    float f = std::clamp(1.0f - shakeTimer / shakeTimerTotal, 0.0f, 1.0f);
    SetAmplitude(startingIntensity * (1.0f - f));
}

void ScreenShakeController::Fields(FieldVisitor& v) {
    v("rotationMultiplier", rotationMultiplier);
}

void ScreenShakeController::StartShake(float length, float power) {
    shakeTimeRemaining = length;
    shakePower = power;
    // Loss of power per second: power 1 over 0.5 seconds fades at 2. Rotation fades at this rate
    // times the multiplier, so both reach 0 together.
    shakeFadeTime = power / length;
    shakeRotation = power * rotationMultiplier;
}

void ScreenShakeController::Start() {
    follow_ = FollowCamera::Driving(gameObject());
}

void ScreenShakeController::Update() {
    if (Input::GetKeyDown(Key::K)) StartShake(0.5f, 1);
}

void ScreenShakeController::LateUpdate() {
    const float dt = Time().deltaTime;
    // The player's shake strength scales what moves; the draws and the fading stay as they are.
    const float strength = Comfort().ShakeScale();
    FollowCamera* follow = follow_.Get();
    if (shakeTimeRemaining > 0) {
        shakeTimeRemaining -= dt;
        float r1 = Random::Range(-1.0f, 1.0f), r2 = Random::Range(-1.0f, 1.0f);
        const Vec3 step{r1 * shakePower * strength, r2 * shakePower * strength, 0};
        if (follow)
            jolted_ += step;
        else
            gameObject()->SetPosition(gameObject()->position() + step);
        shakePower = MoveTowards(shakePower, 0, shakeFadeTime * dt);
        shakeRotation = MoveTowards(shakeRotation, 0, shakeFadeTime * rotationMultiplier * dt);
    } else if (follow) {
        // Exponential easing, so the return takes the same time at any frame rate. Damping 0.5
        // with dt 0.1 removes about 18% this frame; damping 0 removes everything at once.
        const float k = follow->damping > 0 ? 1.0f - math::Exp(-dt / follow->damping) : 1.0f;
        jolted_ = jolted_ * (1.0f - k);
        // The dot product is a squared length, so the remainder snaps to zero below 0.00001 units.
        if (Vec3::Dot(jolted_, jolted_) < 1e-10f) jolted_ = {};
    }
    float r3 = Random::Range(-1.0f, 1.0f);
    const float tilt = shakeRotation * strength * r3;
    if (follow) {
        follow->SetExtraOffset(jolted_);
        follow->SetExtraRoll(tilt);
    } else {
        // Replaces the node's whole rotation every frame, which also levels it once shakeRotation
        // reaches 0.
        gameObject()->SetEulerAngles({0, 0, tilt});
    }
}

}  // namespace game
