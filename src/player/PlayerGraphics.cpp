/*
 * Reads the steering from PlayerMovement twice over: Update feeds the animator and the dust trail
 * each frame, FixedUpdate times the footsteps from the distance covered since the last physics
 * step. Water signals arrive between OnEnable and OnDisable and are counted in `water_`; only the
 * first entry and the last exit change the speed held by PlayerMovement. Awake has to find `pm`
 * first, since the updates and the water handlers do nothing without it.
 */
#include "player/PlayerGraphics.h"

#include "audio/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;

void PlayerGraphics::Fields(FieldVisitor& v) {
    v("velocityThreshold", velocityThreshold);
    v("startTimeBtwnFootsteps", startTimeBtwnFootsteps);
    v("maxTimeBtwnFootsteps", maxTimeBtwnFootsteps);
    v("footstepParticles", footstepParticles);
    v("slowDownSpeedMultiplier", slowDownSpeedMultiplier);
    v("splashParticles", splashParticles);
    v("pushableObstacleParticle", pushableObstacleParticle);
}

void PlayerGraphics::Awake() {
    pm = GetComponent<PlayerMovement>();
    animator = GetComponent<Animator>();
}

void PlayerGraphics::OnEnable() {
    // Subscribed with `this` as owner, which is the key OnDisable uses to drop both handlers at
    // once.
    WaterSignals::SlowDown().Subscribe([this](SceneObject* o) { SlowDown(o); }, this);
    WaterSignals::SpeedUp().Subscribe([this](SceneObject* o) { SpeedUp(o); }, this);
}

void PlayerGraphics::OnDisable() {
    WaterSignals::SlowDown().UnsubscribeOwner(this);
    WaterSignals::SpeedUp().UnsubscribeOwner(this);
    // Exits are not heard while disabled: start counting afresh, at full speed.
    if (water_.InWater() && pm) pm->ChangeSpeed(originalSpeed);
    water_ = {};
}

void PlayerGraphics::Start() {
    // Starting from the real position keeps the first physics step from measuring a jump from
    // wherever `lastPos` stood before.
    lastPos = gameObject()->position().xy();
    timeBtwnFootsteps = Random::Range(startTimeBtwnFootsteps);
    // Takes the configured speed, not the current one, so a slowdown or boost in effect is never
    // mistaken for the normal speed.
    originalSpeed = pm ? pm->StartSpeed() : 0;
}

void PlayerGraphics::Update() {
    if (!pm) return;
    Vec2 m = pm->Movement();
    float s = m.x * m.x + m.y * m.y;
    if (animator) {
        animator->SetFloat("Speed", s);
        // The limit is on the squared length: 0.01 means a stick pushed by more than 0.1. Below it
        // the last real direction is kept, and the idle parameters receive that instead of zeros.
        if (s > 0.01f) {
            animator->SetFloat("Horizontal_Moving", m.x);
            animator->SetFloat("Vertical_Moving", m.y);
            lastHorizontalMovement = m.x;
            lastVerticalMovement = m.y;
        } else {
            animator->SetFloat("Horizontal_Idle", lastHorizontalMovement);
            animator->SetFloat("Vertical_Idle", lastVerticalMovement);
        }
    } else if (s > 0.01f) {
        lastHorizontalMovement = m.x;
        lastVerticalMovement = m.y;
    }
    // Play and Stop are called only on a change of state, so a running trail is not restarted each
    // frame.
    if (footstepParticles) {
        if (s > 0.01f && !footstepParticles->isPlaying())
            footstepParticles->Play();
        else if (s <= 0.01f && footstepParticles->isPlaying())
            footstepParticles->Stop();
    }
}

void PlayerGraphics::FixedUpdate() {
    if (!pm) return;
    Vec2 m = pm->Movement();
    Vec2 p = gameObject()->position().xy();
    // The threshold is a speed, in units per second: one step's distance (0.1 at the normal speed) never
    // reaches it, so footsteps would never sound.
    const float step = Time().fixedDeltaTime;
    // Moving 0.1 units in a 0.02 s step gives a speed of 5. A zero step counts as standing still
    // instead of dividing by zero.
    const float speed = step > 0 ? Vec2::Distance(lastPos, p) / step : 0.0f;
    // With the default threshold of 0.4, input (0.5, 0.5) squares to 0.5 and passes, while (0.6,
    // 0) gives 0.36 and does not. A player pushing against a wall covers no distance, so it makes
    // no footsteps.
    bool walks = m.x * m.x + m.y * m.y > velocityThreshold && speed > velocityThreshold;
    if (walks) {
        // The first step of a walk sounds at once, unless the pause after the previous sound is
        // still running; quick taps on the stick therefore do not stack sounds.
        if (playFirstFootstep) {
            playFirstFootstep = false;
            if (canPlayFootstep) SoundFootstep();
        }
        // Counts down in physics steps: an interval of 0.5 s lasts about 25 steps of 0.02 s before
        // the next sound and a newly drawn interval.
        if (timeBtwnFootsteps > 0) {
            timeBtwnFootsteps -= Time().fixedDeltaTime;
        } else {
            timeBtwnFootsteps = Random::Range(startTimeBtwnFootsteps);
            SoundFootstep();
        }
    } else {
        // Standing still draws a new interval and arms the first footstep again. During the pause
        // after a sound the old countdown is left as it is.
        if (canPlayFootstep) timeBtwnFootsteps = Random::Range(startTimeBtwnFootsteps);
        playFirstFootstep = true;
    }
    // Stored on every step, walking or not, so the distance above always spans a single step.
    lastPos = p;
}

// "Yellow Halls" becomes "YellowHalls_Player_Footsteps"; an empty name leaves just the suffix.
std::string PlayerGraphics::FootstepSoundName(const std::string& sceneName) {
    std::string n;
    for (char c : sceneName)
        if (c != ' ') n += c;
    return n + "_Player_Footsteps";
}

void PlayerGraphics::SoundFootstep() {
    Scene* s = World::Current()->Scenes().GetActiveScene();
    if (auto* am = FindObjectOfType<AudioManager>()) am->Play(FootstepSoundName(s ? s->name : ""));
    StartCoroutine(CanPlayFootstep());
}

// Holds back the first footstep of a new walk for a random time, 0.1 to 0.25 s by default, after
// each sound.
Task PlayerGraphics::CanPlayFootstep() {
    canPlayFootstep = false;
    co_await WaitForSeconds(Random::Range(maxTimeBtwnFootsteps));
    canPlayFootstep = true;
}

void PlayerGraphics::SlowDown(SceneObject* o) {
    // The signal is raised for any object in water, so others must be turned away before Enter, or
    // their entries would be counted as the player's.
    if (o != gameObject() || !pm) return;
    if (!water_.Enter()) return;  // already in water: a touching pool changes nothing
    // Scaled from the normal speed, not the current one, so repeated slowdowns cannot compound: 5
    // * 0.5 is 2.5 each time.
    pm->ChangeSpeed(originalSpeed * slowDownSpeedMultiplier);
    if (auto* am = FindObjectOfType<AudioManager>()) am->PlayOneShot("LVLPoolrooms_Splash");
    if (splashParticles) Instantiate(splashParticles, gameObject()->position(), Vec3{0, 0, -90});
}

void PlayerGraphics::SpeedUp(SceneObject* o) {
    if (o != gameObject() || !pm) return;
    if (!water_.Leave()) return;  // still in another area
    pm->ChangeSpeed(originalSpeed);
}

void PlayerGraphics::OnCollisionEnter2D(const Collision2D& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Pushable Obstacle")) return;
    if (auto* am = FindObjectOfType<AudioManager>()) am->Play("LVLRFYL_Obstacle_Collision_Player");
    // The particles appear at the first contact point, so a collision reported without contacts
    // makes only the sound.
    if (pushableObstacleParticle && !c.contacts.empty())
        Instantiate(pushableObstacleParticle, Vec3{c.contacts[0].point.x, c.contacts[0].point.y, 0},
                    Vec3{-90, 0, 0});
}

}  // namespace game
