#pragma once
// Follows a target with damping and shakes by a noise channel. It drives the main camera's object (its own
// object when that carries the main camera). The followed point is kept apart from the shake, so noise never
// builds up in the follow.
//
// Damping is a time constant in seconds (0: stick to the target). Noise: smooth gradient noise on x, y and
// the z rotation; `noiseAmplitude` scales it (0: still), `noiseFrequency` is how fast it wanders (cycles per
// second of scaled time). At amplitude 1 the view moves up to about `noisePosition` world units and turns up
// to about `noiseRotation` degrees. The player's shake strength (Comfort) scales the shake that is applied.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class Camera;

class FollowCamera : public Behaviour {
public:
    Ref<SceneObject> target;
    float damping = 0.15f;
    Vec3 offset{0, 0, -10};
    float noiseAmplitude = 0;
    float noiseFrequency = 1;
    float noisePosition = 0.35f;
    float noiseRotation = 1.5f;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;
    void LateUpdate() override;

    void SetNoise(float amplitude, float frequency) {
        noiseAmplitude = amplitude;
        noiseFrequency = frequency;
    }
    // Moves to the target at once (after a teleport or a scene start).
    void SnapToTarget();
    // The followed point, without shake.
    Vec3 FollowPoint() const { return follow_.value; }

private:
    SceneObject* Driven() const;
    NoCopy<Vec3> follow_;
    NoCopy<bool> snapped_;
    NoCopy<double> noiseTime_;
    NoCopy<float> baseRoll_;
};

}  // namespace eng
