#pragma once
// Particles: emitted at the object, moving at a speed drawn from `startSpeed` in a direction within
// `spreadAngle` degrees around `direction` (turned with the object), pulled by `gravity`, living a time drawn
// from `lifetime`; size and colour go from their start to their end values over the life.
//
// A cycle lasts `duration` seconds: `burstCount` particles at its start, `rateOverTime` per second during it.
// With `loop` cycles repeat until Stop(). `worldSpace`: particles stay where they were emitted; otherwise
// they move with the object. `destroyWhenDone`: once a non-looping system has played and its last particle
// died, its object is destroyed (for effect templates cloned and left alone).
//
// `playOnAwake` plays from the first frame after each enabling (before that frame's update), so fields set
// right after AddComponent still count. isPlaying() is true from Play() until the system stops emitting
// (Stop(), or the end of a non-looping cycle); particles already out live on. isAlive() is also true while
// particles remain.
//
// A playing looping system far outside the main camera's view is not simulated (a maze holds hundreds of
// sparkling items); when it comes near again it is run ahead by up to one particle life.
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/Renderer2D.h"

namespace eng {

class Sprite;

class ParticleSystem : public Renderer2D {
public:
    Sprite* sprite = nullptr;  // none: a soft round dot
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.25f;  // world units
    float endSize = 0.1f;
    FloatRange startSpeed{1, 2};
    FloatRange lifetime{0.5f, 1};
    float rateOverTime = 10;
    int burstCount = 0;
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;
    float spreadAngle = 360;
    Vec2 direction{0, 1};
    Vec2 gravity{0, 0};
    bool worldSpace = true;
    bool destroyWhenDone = false;
    int maxParticles = 1000;
    static constexpr double kMaxParticles = 100000;  // of maxParticles and burstCount: each particle is kept

    ParticleSystem() : Renderer2D(Kind::Particles) { sortingLayer = SortingLayer::Effects; }

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void Emit(int count);
    // Advances the system by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

    struct Particle {
        Vec2 pos, vel;  // world space, or the object's local space without worldSpace
        float age = 0, life = 1;
        float spin = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }
    // A particle's position in world space.
    Vec2 WorldPosition(const Particle& p) const;

private:
    static constexpr float kCatchUpStep = 0.05f;
    bool OutOfSight() const;
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool played_ = false;
    float cycleTime_ = 0;
    float emitAccumulator_ = 0;
    bool destroyAsked_ = false;
    bool autoPlay_ = false;
    float dozed_ = 0;  // seconds not simulated while out of sight
};

}  // namespace eng
