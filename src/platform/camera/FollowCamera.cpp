/*
 * Moves a camera object after its target in each LateUpdate and lays shake on top. The followed
 * point is kept in follow_ between frames; extra offset, extra roll and noise are added to local
 * copies, which are then written to the object that Driven picks. Start takes the initial point
 * and roll from that object before snapping, so a missing target leaves the view where it stood.
 */
#include "platform/camera/FollowCamera.h"

#include <cmath>

#include "platform/app/Comfort.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Noise.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {
namespace {
// Independent noise sequences for the three shaken axes.
constexpr uint32_t kNoiseX = 11, kNoiseY = 23, kNoiseRoll = 37;
}  // namespace

void FollowCamera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("target", target);
    v("damping", damping);
    v("offset", offset);
    v("noiseAmplitude", noiseAmplitude);
    v("noiseFrequency", noiseFrequency);
    v("noisePosition", noisePosition);
    v("noiseRotation", noiseRotation);
}

std::string FollowCamera::Validate() const {
    if (damping < 0) return "damping: must not be negative";
    if (noiseFrequency < 0) return "noiseFrequency: must not be negative";
    return {};
}

SceneObject* FollowCamera::Driven() const {
    // A camera on the same object wins over the main one; with neither, the component moves its
    // own object.
    if (GetComponent<Camera>()) return gameObject();
    if (Camera* c = Camera::main()) return c->gameObject();
    return gameObject();
}

FollowCamera* FollowCamera::Driving(const SceneObject* node) {
    for (FollowCamera* f : FindObjectsOfType<FollowCamera>())
        if (f->Driven() == node) return f;
    return nullptr;
}

void FollowCamera::Start() {
    SceneObject* d = Driven();
    follow_ = d->position();
    baseRoll_ = d->localEulerAngles().z;
    SnapToTarget();
}

void FollowCamera::SnapToTarget() {
    if (SceneObject* t = target.Get()) {
        follow_ = t->position() + offset;
        snapped_ = true;
    }
}

void FollowCamera::LateUpdate() {
    const float dt = Time().deltaTime;
    if (SceneObject* t = target.Get()) {
        Vec3 want = t->position() + offset;
        // The first frame with a target jumps to it, so a target that appears late is not
        // approached from the starting point.
        if (!snapped_ || damping <= 0) {
            follow_ = want;
            snapped_ = true;
        } else {
            // Exponential approach: frame-rate independent, never overshoots.
            float k = 1.0f - math::Exp(-dt / damping);
            // With dt equal to damping, k is 1 - 1/e, so about 63 percent of the gap closes.
            follow_ += (want - follow_) * k;
        }
    }
    // Summing time times frequency keeps the noise continuous when the frequency changes;
    // multiplying the total time by the current frequency would make it jump.
    noiseTime_ += double(dt) * double(noiseFrequency);
    Vec3 pos = follow_ + extraOffset_;
    float roll = baseRoll_ + extraRoll_;
    // The player's shake strength scales what is drawn, never the channel's authored amplitude.
    const float amplitude = noiseAmplitude * Comfort().ShakeScale();
    if (amplitude != 0) {
        double nt = noiseTime_;
        pos.x += amplitude * noisePosition * FractalNoise1D(nt, kNoiseX);
        pos.y += amplitude * noisePosition * FractalNoise1D(nt, kNoiseY);
        roll += amplitude * noiseRotation * FractalNoise1D(nt, kNoiseRoll);
    }
    SceneObject* d = Driven();
    Vec3 e = d->localEulerAngles();
    e.z = roll;
    d->SetLocalEulerAngles(e);
    d->SetPosition(pos);
}

}  // namespace eng
