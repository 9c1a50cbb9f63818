/*
 * Turns a monster's velocity, water events and collisions into poses, particles and sound. Awake
 * gathers the components and records the authored ambience volume, Start launches the fade that
 * scales it, and Update picks the pose and switches the footsteps. water_ tracks the water areas
 * the monster is in, so only the first entry and the last exit change monsterIsInPool, which
 * MonsterMovement reads to choose its stats.
 */
#include "monsters/MonsterGraphics.h"

#include "audio/AudioManager.h"
#include "monsters/MonsterMovement.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace game {

void MonsterGraphics::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("mm", mm);
    v("sr", sr);
    v("rb", rb);
    v("playerPoses", playerPoses);
    v("spriteThreshold", spriteThreshold);
    v("ambienceFadeInCurve", ambienceFadeInCurve);
    v("startingAudioLevel", startingAudioLevel);
    v("footstepParticles", footstepParticles);
    v("splashParticles", splashParticles);
    v("pushableObstacleParticle", pushableObstacleParticle);
    v("collidedWithPushableObstacleSFX", collidedWithPushableObstacleSFX);
}

std::string MonsterGraphics::Validate() const {
    // PoseFor returns indices into this list, so the order of the sprites matters as well as their
    // number.
    if (playerPoses.size() != 4) return "playerPoses: needs exactly 4 sprites (up, right, down, left)";
    return {};
}

void MonsterGraphics::Awake() {
    mm = GetComponent<MonsterMovement>();
    rb = GetComponent<eng::Rigidbody2D>();
    sr = GetComponentInChildren<eng::SpriteRenderer>(true);
    ambience_ = GetComponent<eng::AudioSource>();
    // Must be read before the fade begins, because FadeInAmbience overwrites the source's volume.
    if (ambience_) startingAudioLevel = ambience_->volume;
}

void MonsterGraphics::Start() {
    StartCoroutine(FadeInAmbience());
}

eng::Task MonsterGraphics::FadeInAmbience() {
    // Gives a monster at rest a pose, since PoseFor returns -1 for it and leaves the sprite alone.
    ShowPose(kDown);
    float t = 0;
    while (t < ambienceFadeInCurve.Duration()) {
        t += eng::Time().deltaTime;
        if (eng::AudioSource* a = ambience_.Get())
            a->volume = ambienceFadeInCurve.Evaluate(t) * startingAudioLevel;
        co_await eng::NextFrame();
    }
    // Ends exactly on the authored volume whatever the curve's last value; a curve of zero length
    // gets here at once.
    if (eng::AudioSource* a = ambience_.Get()) a->volume = startingAudioLevel;
}

void MonsterGraphics::ShowPose(int pose) {
    if (sr && pose >= 0 && pose < int(playerPoses.size())) sr->sprite = playerPoses[size_t(pose)];
}

// Vertical is tested first: with threshold 0.4, velocity (3, 0.5) gives up although the motion is
// mostly sideways. The comparisons are strict, so (0.4, 0) gives -1.
int MonsterGraphics::PoseFor(eng::Vec2 v, float s) {
    if (v.y > s) return kUp;
    if (v.y < -s) return kDown;
    if (v.x > s) return kRight;
    if (v.x < -s) return kLeft;
    return -1;
}

void MonsterGraphics::Update() {
    if (!rb) return;
    const eng::Vec2 v = rb->velocity();
    ShowPose(PoseFor(v, spriteThreshold));
    if (eng::ParticleSystem* fp = footstepParticles.Get()) {
        // This is the squared speed, so moving means faster than about 0.89. The isPlaying tests
        // below let Play and Stop run only on a change.
        const bool moving = v.SqrMagnitude() > 0.8f;
        if (moving && !fp->isPlaying())
            fp->Play();
        else if (!moving && fp->isPlaying())
            fp->Stop();
    }
}

void MonsterGraphics::OnEnable() {
    WaterSignals::SlowDown().Subscribe([this](eng::SceneObject* o) { SlowDown(o); }, this);
    WaterSignals::SpeedUp().Subscribe([this](eng::SceneObject* o) { SpeedUp(o); }, this);
}

void MonsterGraphics::OnDisable() {
    WaterSignals::SlowDown().UnsubscribeOwner(this);
    WaterSignals::SpeedUp().UnsubscribeOwner(this);
    // Exits are not heard while disabled: start counting afresh, out of the water.
    if (water_.InWater() && mm) mm->monsterIsInPool = false;
    water_ = {};
}

void MonsterGraphics::SlowDown(eng::SceneObject* objToSlow) {
    if (objToSlow != gameObject()) return;
    if (!water_.Enter()) return;  // already in water: a touching pool changes nothing
    if (mm) mm->monsterIsInPool = true;
    if (auto* am = eng::FindObjectOfType<AudioManager>())
        am->PlayOneShot("LVLPoolrooms_Splash", gameObject()->position().xy());
    if (splashParticles) eng::Instantiate(splashParticles.Get(), gameObject()->position(), {0, 0, -90});
}

void MonsterGraphics::SpeedUp(eng::SceneObject* objToSpeedUp) {
    // For another object's event the first test is enough and Leave is not called, so this
    // monster's own contacts stay untouched.
    if (objToSpeedUp != gameObject() || !water_.Leave()) return;  // not ours, or still in another area
    if (mm) mm->monsterIsInPool = false;
}

void MonsterGraphics::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::SceneObject* other = collision.gameObject;
    if (!other || !other->CompareTag("Pushable Obstacle")) return;
    if (collidedWithPushableObstacleSFX) collidedWithPushableObstacleSFX->Play();
    if (pushableObstacleParticle)
        eng::Instantiate(pushableObstacleParticle.Get(), other->position(), {-90, 0, 0});
}

}  // namespace game
