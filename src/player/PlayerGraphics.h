#pragma once
// Turns the player's movement into animation, a dust trail and footsteps; slows the player in pool water;
// reacts to bumping into obstacles.
//
// In pool water the player slows (with a splash) on entering the first area and speeds up on leaving the
// last.
//
// The player walks, for footsteps, while the steering input's squared length and the speed it moved at in the
// last physics step (units per second) are both above `velocityThreshold`.
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"
#include "signals/WaterSignals.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

namespace game {

class PlayerMovement;

class PlayerGraphics : public eng::Behaviour {
public:
    eng::Ref<PlayerMovement> pm;
    eng::Ref<eng::Animator> animator;
    float lastHorizontalMovement = 0;
    float lastVerticalMovement = 0;
    float velocityThreshold = 0.4f;
    eng::FloatRange startTimeBtwnFootsteps{0.4f, 0.7f};
    eng::FloatRange maxTimeBtwnFootsteps{0.1f, 0.25f};
    eng::Vec2 lastPos;
    float timeBtwnFootsteps = 0;
    bool playFirstFootstep = false;
    bool canPlayFootstep = true;
    eng::Ref<eng::ParticleSystem> footstepParticles;
    float slowDownSpeedMultiplier = 0.5f;
    eng::Ref<eng::SceneObject> splashParticles;
    float originalSpeed = 0;
    eng::Ref<eng::SceneObject> pushableObstacleParticle;

    float slowDownSpeed() const { return originalSpeed * slowDownSpeedMultiplier; }

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;

    void SlowDown(eng::SceneObject* objToSlow);
    void SpeedUp(eng::SceneObject* objToSpeedUp);
    eng::Task CanPlayFootstep();
    // The footsteps sound of the active scene: its name without spaces + "_Player_Footsteps".
    static std::string FootstepSoundName(const std::string& sceneName);

private:
    void SoundFootstep();
    WaterContacts water_{};
};

}  // namespace game
