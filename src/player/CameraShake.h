#pragma once
// Shakes the follow camera: a shake starts at an intensity and fades linearly to nothing over a time.
// ScreenShakeController jolts and tilts its own node; the key K starts it. On a node that a follow camera
// drives (the levels' main camera) it jolts and tilts through that camera, on top of the follow and its
// noise: set directly, the follow would undo the jolts each frame and the controller would wipe out the
// noise's tilt. There the jolts add up while they last, and then ease back at the follow's damping, so the
// view returns to the player. Both are scaled by the player's shake strength (Comfort): the camera's through
// FollowCamera, the jolt here.
#include "platform/core/Behaviour.h"

namespace eng {
class FollowCamera;
}

namespace game {

class CameraShake : public eng::Behaviour {
public:
    eng::Ref<eng::FollowCamera> followCamera;
    float shakeTimer = 0;
    float shakeTimerTotal = 0;
    float startingIntensity = 0;

    void Awake() override;
    void Update() override;
    // `intensity` is the noise amplitude at the start, `time` the fade in seconds (> 0; 0 holds the shake).
    void ShakeCamera(float intensity, float time);
    float Amplitude() const;

private:
    void SetAmplitude(float a);
};

class ScreenShakeController : public eng::Behaviour {
public:
    float shakeTimeRemaining = 0;
    float shakePower = 0;
    float shakeFadeTime = 0;
    float shakeRotation = 0;
    float rotationMultiplier = 0;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void StartShake(float length, float power);

private:
    eng::Ref<eng::FollowCamera> follow_;
    eng::Vec3 jolted_;  // the jolts added up, given to the follow camera
};

}  // namespace game
