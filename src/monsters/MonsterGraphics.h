#pragma once
// A monster's look and sound: one of four poses by the direction its body moves (vertical wins), footstep
// particles while it moves fast enough, its ambience fading in when it appears, a splash when it wades into
// pool water (which switches its movement to the pool stats), and a bump when it runs into a pushable
// obstacle. Reads the body's velocity; never moves the monster.
//
// The sprite renderer is the object's own, or else the first one below it (a child that an Animator bobs).
// SlowDown and SpeedUp listen to the pool water's events while the behaviour is enabled: the monster is in
// the pool (with a splash as it comes in) from entering its first water area until it leaves its last.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "signals/WaterSignals.h"

namespace game {

class MonsterMovement;

class MonsterGraphics : public eng::Behaviour {
public:
    static constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;

    eng::Ref<MonsterMovement> mm;
    eng::Ref<eng::SpriteRenderer> sr;
    eng::Ref<eng::Rigidbody2D> rb;
    std::vector<eng::Sprite*> playerPoses = std::vector<eng::Sprite*>(4, nullptr);  // up, right, down, left
    float spriteThreshold = 0.4f;
    eng::Curve ambienceFadeInCurve;  // volume factor over time from start
    float startingAudioLevel = 0;    // the ambience's authored volume, taken at creation
    eng::Ref<eng::ParticleSystem> footstepParticles;
    eng::Ref<eng::SceneObject> splashParticles;           // template
    eng::Ref<eng::SceneObject> pushableObstacleParticle;  // template
    eng::Ref<eng::AudioSource> collidedWithPushableObstacleSFX;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    void SlowDown(eng::SceneObject* objToSlow);
    void SpeedUp(eng::SceneObject* objToSpeedUp);

    // The pose for a velocity, or -1 to keep the current one.
    static int PoseFor(eng::Vec2 velocity, float threshold);

private:
    eng::Task FadeInAmbience();
    void ShowPose(int pose);
    eng::Ref<eng::AudioSource> ambience_;
    WaterContacts water_{};
};

}  // namespace game
