#pragma once
// Follows a target with damping and shakes by a noise channel. It drives the main camera's object (its own
// object when that carries the main camera). The followed point is kept apart from the shake, so noise never
// builds up in the follow.
//
// Damping is a time constant in seconds (0: stick to the target). Noise: smooth gradient noise on x, y and
// the z rotation; `noiseAmplitude` scales it (0: still), `noiseFrequency` is how fast it wanders (cycles per
// second of scaled time). At amplitude 1 the view moves up to about `noisePosition` world units and turns up
// to about `noiseRotation` degrees. The player's shake strength (Comfort) scales the shake that is applied.
//
// Other shakers of the driven object go through the camera, since it sets the object's position and z
// rotation every frame: SetExtraOffset and SetExtraRoll move and tilt the view on top of the follow and the
// noise, from the camera's next LateUpdate on, until changed (they scale their own shake).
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
    // World units added to the view's position, degrees to its z rotation (zero: none).
    void SetExtraOffset(Vec3 offset) { extraOffset_ = offset; }
    void SetExtraRoll(float degrees) { extraRoll_ = degrees; }
    Vec3 ExtraOffset() const { return extraOffset_; }
    float ExtraRoll() const { return extraRoll_; }
    // The follow camera that drives `node` (see Driven), or null.
    static FollowCamera* Driving(const SceneObject* node);
    // The followed point, without shake.
    Vec3 FollowPoint() const { return follow_; }

private:
    SceneObject* Driven() const;
    Vec3 follow_;
    bool snapped_ = false;
    double noiseTime_ = 0;
    float baseRoll_ = 0;
    Vec3 extraOffset_;
    float extraRoll_ = 0;
};

}  // namespace eng
