#include "player/CameraShake.h"

#include <algorithm>

#include "platform/app/Comfort.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace game {
using namespace eng;

namespace {
float MoveTowards(float v, float target, float delta) {
    if (v < target) return std::min(v + delta, target);
    return std::max(v - delta, target);
}
}  // namespace

void CameraShake::Awake() { followCamera = GetComponent<FollowCamera>(); }

void CameraShake::SetAmplitude(float a) {
    if (followCamera) followCamera->SetNoise(a, followCamera->noiseFrequency);
}

float CameraShake::Amplitude() const { return followCamera ? followCamera->noiseAmplitude : 0.0f; }

void CameraShake::ShakeCamera(float intensity, float time) {
    SetAmplitude(intensity);
    startingIntensity = intensity;
    shakeTimerTotal = time;
    shakeTimer = time;
}

void CameraShake::Update() {
    if (shakeTimer <= 0) return;
    shakeTimer -= Time::deltaTime;
    float f = std::clamp(1.0f - shakeTimer / shakeTimerTotal, 0.0f, 1.0f);
    SetAmplitude(startingIntensity * (1.0f - f));
}

void ScreenShakeController::Fields(FieldVisitor& v) { v("rotationMultiplier", rotationMultiplier); }

void ScreenShakeController::StartShake(float length, float power) {
    shakeTimeRemaining = length;
    shakePower = power;
    shakeFadeTime = power / length;
    shakeRotation = power * rotationMultiplier;
}

void ScreenShakeController::Update() {
    if (Input::GetKeyDown(Key::K)) StartShake(0.5f, 1);
}

void ScreenShakeController::LateUpdate() {
    const float dt = Time::deltaTime;
    // The player's shake strength scales what moves; the draws and the fading stay as they are.
    const float strength = Comfort().ShakeScale();
    if (shakeTimeRemaining > 0) {
        shakeTimeRemaining -= dt;
        float r1 = Random::Range(-1.0f, 1.0f), r2 = Random::Range(-1.0f, 1.0f);
        Vec3 p = gameObject()->position();
        gameObject()->SetPosition({p.x + r1 * shakePower * strength, p.y + r2 * shakePower * strength, p.z});
        shakePower = MoveTowards(shakePower, 0, shakeFadeTime * dt);
        shakeRotation = MoveTowards(shakeRotation, 0, shakeFadeTime * rotationMultiplier * dt);
    }
    float r3 = Random::Range(-1.0f, 1.0f);
    gameObject()->SetEulerAngles({0, 0, shakeRotation * strength * r3});
}

}  // namespace game
