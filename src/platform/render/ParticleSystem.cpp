#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"

namespace eng {
namespace {
// Particles draw from their own generator so that effects never shift the game's seeded random sequence.
uint64_t gState = 0x853C49E6748FEA9Bull;
float Unit() {
    gState ^= gState << 13;
    gState ^= gState >> 7;
    gState ^= gState << 17;
    return float(gState >> 40) / float((1u << 24) - 1);
}
float Draw(const FloatRange& r) {
    return r.min + (r.max - r.min) * Unit();
}
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("sprite", sprite);
    v("startColor", startColor);
    v("endColor", endColor);
    v("startSize", startSize);
    v("endSize", endSize);
    v("startSpeed", startSpeed);
    v("lifetime", lifetime);
    v("rateOverTime", rateOverTime);
    v("burstCount", burstCount, NonNegative(kMaxParticles));
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("spreadAngle", spreadAngle);
    v("direction", direction);
    v("gravity", gravity);
    v("worldSpace", worldSpace);
    v("destroyWhenDone", destroyWhenDone);
    v("maxParticles", maxParticles, NonNegative(kMaxParticles));
}

std::string ParticleSystem::Validate() const {
    if (!(duration > 0)) return "duration: must be greater than 0";
    if (lifetime.min < 0 || lifetime.max < lifetime.min) return "lifetime: needs 0 <= min <= max";
    if (startSpeed.max < startSpeed.min) return "startSpeed: min is above max";
    if (rateOverTime < 0) return "rateOverTime: must not be negative";
    return {};
}

void ParticleSystem::OnEnable() {
    Renderer2D::OnEnable();
    autoPlay_ = true;
}

void ParticleSystem::Start() {
    if (autoPlay_ && playOnAwake) Play();
    autoPlay_ = false;
}

bool ParticleSystem::OutOfSight() const {
    // Only looping effects doze: a one-off effect's end (destroyWhenDone) stays on time.
    if (!loop || destroyWhenDone || !playing_) return false;
    const Camera* cam = Camera::main();
    const SceneObject* go = gameObject();
    if (!cam || !go) return false;
    const Vec2 half = cam->HalfExtents();
    const float reach = std::max(half.x, half.y) * 1.5f + std::max(startSpeed.max, 0.0f) * lifetime.max +
                        std::max(startSize, endSize) + 2;
    const Vec3 c = cam->gameObject()->position(), p = go->position();
    return std::fabs(p.x - c.x) > reach || std::fabs(p.y - c.y) > reach;
}

void ParticleSystem::Update() {
    if (autoPlay_ && playOnAwake) Play();
    autoPlay_ = false;
    // A looping effect far from the camera is not simulated (particles have their own random generator, so
    // this changes nothing else); back in sight it is run ahead by up to a particle's life to look as if it
    // had run all along.
    if (OutOfSight()) {
        dozed_ += std::max(Time().deltaTime, 0.0f);
        return;
    }
    if (dozed_ > 0) {
        particles_.clear();
        for (float ahead = std::min(dozed_, lifetime.max); ahead > 0; ahead -= kCatchUpStep)
            Simulate(std::min(ahead, kCatchUpStep));
        dozed_ = 0;
    }
    Simulate(Time().deltaTime);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    played_ = true;
    cycleTime_ = 0;
    emitAccumulator_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    auto& ps = particles_;
    if (int(ps.size()) >= maxParticles) return;
    SceneObject* go = gameObject();
    float base = std::atan2(direction.y, direction.x) * math::kRad2Deg;
    float angle = base + (Unit() - 0.5f) * spreadAngle;
    Vec2 dir = math::Rotate({1, 0}, angle);
    Particle p;
    p.vel = dir * Draw(startSpeed);
    p.life = std::max(Draw(lifetime), 1e-3f);
    p.spin = (Unit() - 0.5f) * 180.0f;
    if (worldSpace && go) {
        p.pos = go->position().xy();
        // Only the turn in the plane counts: an emitter turned about x (as effect templates are, to face the
        // camera) still sprays across the floor instead of collapsing into a line.
        p.vel = math::Rotate(p.vel, go->eulerAngles().z);
    }
    ps.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (playing_) {
        float left = duration - cycleTime_;  // emission time left in this cycle
        float step = loop ? dt : std::min(dt, std::max(left, 0.0f));
        emitAccumulator_ += rateOverTime * step;
        int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        Emit(n);
        cycleTime_ += dt;
        const float cycle = std::max(duration, 1e-3f);
        while (playing_ && cycleTime_ >= cycle) {
            if (!loop) {
                playing_ = false;
                break;
            }
            cycleTime_ -= cycle;
            Emit(burstCount);
        }
    }
    auto& ps = particles_;
    for (auto& p : ps) {
        p.age += dt;
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(ps, [](const Particle& p) { return p.age >= p.life; });
    if (destroyWhenDone && !loop && played_ && !playing_ && ps.empty() && !destroyAsked_) {
        destroyAsked_ = true;
        if (World* w = World::Current(); w && gameObject()) w->Destroy(gameObject());
    }
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (worldSpace || !gameObject()) return p.pos;
    return gameObject()->TransformPoint(p.pos).xy();
}

}  // namespace eng
