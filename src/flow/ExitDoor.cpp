/*
 * Turns the lift door towards the player until they enter it, then runs the level's ending. The
 * repeating call set up in Start drives the turning, and `isInDoor` freezes it. The trigger
 * callback starts the ending, which runs two tasks side by side: one lowers the low-pass cut-offs,
 * the other waits for the transition and reopens the door if the level is still there afterwards.
 * `endingStarted_` keeps the sequence from starting twice, and Reopen clears it so that another
 * entry can try again.
 */
#include "flow/ExitDoor.h"

#include <cmath>

#include "audio/AudioDataResetter.h"
#include "flow/LevelTransition.h"
#include "flow/SceneLoader.h"
#include "maze/QueriesHitTriggersScope.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Haptics.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;

void ExitDoor::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("raycastCheckRotationDistance", raycastCheckRotationDistance);
    v("tileMask", tileMask);
    v("isInDoor", isInDoor);
    v("fourthWall", fourthWall);
    v("elevatorSFX", elevatorSFX);
    v("mainMixer", mainMixer);
    v("targetLowpassCutoffFrequency", targetLowpassCutoffFrequency);
    v("lowpassCurve", lowpassCurve);
}

std::string ExitDoor::Validate() const {
    if (raycastCheckRotationDistance < 0) return "raycastCheckRotationDistance: must not be negative";
    if (targetLowpassCutoffFrequency <= 0) return "targetLowpassCutoffFrequency: must be greater than 0";
    return {};
}

AudioMixer& ExitDoor::Mixer() const {
    return mainMixer ? *mainMixer : AudioMixer::Main();
}

void ExitDoor::Start() {
    if (fourthWall) fourthWall->SetActive(false);
    // Scaled time: a paused game holds the door still. Never cancelled; after entering every call returns.
    InvokeRepeating(
        "CorrectRotation", [this] { CorrectRotation(); }, 0, 1);
}

// With the player straight to the right, atan2 gives 0 and the result is 90, which swings the
// door's local down to the right. With the player straight above, it is 90 + 90 = 180.
float ExitDoor::FacingAngle(Vec2 door, Vec2 player) {
    // In double, so the diagonals come out as whole degrees and their halves round as halves.
    const double dx = double(player.x) - double(door.x), dy = double(player.y) - double(door.y);
    return float(eng::math::Atan2(dy, dx) * (180.0 / 3.14159265358979323846) + double(kAngleOffset));
}

// Ties go to the even quarter: 45 / 90 = 0.5 becomes 0, while 135 / 90 = 1.5 becomes 2, so 180
// degrees.
Vec3 ExitDoor::SnapToQuarterTurns(Vec3 e) {
    auto snap = [](float a) { return math::RoundHalfToEven(a / 90.0f) * 90.0f; };
    return {snap(e.x), snap(e.y), snap(e.z)};
}

Vec3 ExitDoor::ReadEuler() const {
    SceneObject* go = gameObject();
    return go->Parent() ? go->eulerAngles() : go->localEulerAngles();
}

// Local up points away from the open side, so this probes the wall behind the player's way in. The
// scope has to be alive during the raycast for triggers to be left out.
bool ExitDoor::BackIsBlocked() const {
    QueriesHitTriggersScope scope(false);
    const Vec3 p = position();
    return bool(Physics2D::Raycast(p.xy(), gameObject()->up().xy(), raycastCheckRotationDistance, tileMask));
}

void ExitDoor::CorrectRotation() {
    if (isInDoor) return;
    auto* pm = FindObjectOfType<PlayerMovement>();
    if (!pm) return;
    SceneObject* go = gameObject();
    // The exact angle is set first and read back through ReadEuler, so the snapping works on the
    // angles the object reports.
    go->SetEulerAngles({0, 0, FacingAngle(position().xy(), pm->position().xy())});
    const Vec3 facing = SnapToQuarterTurns(ReadEuler());
    go->SetEulerAngles(facing);
    if (!BackIsBlocked()) return;
    for (int attempt = 1; attempt <= kMaxCorrectionAttempts; ++attempt) {
        // Each attempt counts from `facing`, not from the previous attempt: a facing of 90 tries
        // 180, 270 and 360.
        go->SetEulerAngles({facing.x, facing.y, facing.z + 90.0f * float(attempt)});
        if (!BackIsBlocked()) return;
    }
    Log::Error("No Valid Exit Door Rotation Found!", this);
    go->SetEulerAngles(facing);
}

void ExitDoor::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (endingStarted_) return;
    // Set before the sequence starts, so CorrectRotation leaves the door alone from here on.
    isInDoor = true;
    ExecuteEndingSequence();
}

void ExitDoor::ExecuteEndingSequence() {
    endingStarted_ = true;
    if (fourthWall) fourthWall->SetActive(true);
    if (elevatorSFX) elevatorSFX->Play();
    Haptics::Rumble(kLiftRumbleStrength, kLiftRumbleSeconds);
    // The handle is kept because Reopen must be able to stop a muffling that is still running.
    muffle_ = StartCoroutine(MuffleSounds());
    if (auto* t = FindObjectOfType<LevelTransition>()) {
        StartCoroutine(LeaveLevel(t));
        return;
    }
    // A level without its transition overlay still has to end.
    Log::Warning("ExitDoor: no LevelTransition in the loaded scenes, loading the next scene at once", this);
    Scene* active = Scenes().GetActiveScene();
    if (!active) return;
    RunReport::Get().SetEndedBy("exitDoor");
    if (auto* sl = FindObjectOfType<SceneLoader>())
        sl->LoadScene(active->buildIndex + 1);
    else
        Scenes().LoadScene(active->buildIndex + 1, LoadSceneMode::Single);
    // With no transition to wait for, this only gives the load one frame and then reopens the door
    // if the level is still running.
    StartCoroutine(LeaveLevel(nullptr));
}

Task ExitDoor::LeaveLevel(LevelTransition* transition) {
    Ref<LevelTransition> t(transition);
    if (transition) co_await transition->PlayTransitionCoroutine();
    // A next scene that loads replaces this one, and this task with it, at the end of the frame.
    co_await NextFrame();
    Reopen(t.Get());
}

// Undoes the ending in a fixed order: the muffling task stops before the cut-offs are restored, or
// its next step would lower them again. Weight 1 gives back exactly the starting values.
void ExitDoor::Reopen(LevelTransition* transition) {
    if (transition) transition->CancelTransition();
    StopCoroutine(muffle_);
    SetMuffling(1);
    if (fourthWall) fourthWall->SetActive(false);
    // The player is still inside: the door keeps still until they walk out (it would turn its walls onto
    // them).
    endingStarted_ = false;
}

void ExitDoor::OnTriggerExit2D(Collider2D* other) {
    if (!endingStarted_ && other && other->gameObject()->CompareTag("Player")) isInDoor = false;
}

// Linear blend per parameter: with a start of 5000 Hz, a target of 1125 Hz and w = 0.5 the cut-off
// becomes 1125 + 3875 * 0.5 = 3062.5 Hz.
void ExitDoor::SetMuffling(float w) {
    const auto& params = AudioDataResetter::lowpassParams;
    const auto& starts = AudioDataResetter::Run().startingLowpassFrequencies;
    const float target = targetLowpassCutoffFrequency;
    for (size_t i = 0; i < params.size(); ++i) {
        // Before any level start recorded them, the filters started open.
        const float start = i < starts.size() ? starts[i] : AudioMixer::kOpenCutoff;
        Mixer().SetFloat(params[i], target + (start - target) * w);
    }
}

Task ExitDoor::MuffleSounds() {
    const auto& params = AudioDataResetter::lowpassParams;
    const float target = targetLowpassCutoffFrequency;
    float t = 0;
    for (;;) {
        // Tested before time advances, so a curve of zero duration goes straight to the target.
        // The exact target is written at the end, whatever weight the last key has.
        if (!(t < lowpassCurve.Duration())) {
            for (const std::string& p : params) Mixer().SetFloat(p, target);
            co_return;
        }
        t += Time().deltaTime;
        // The clamp keeps a curve that overshoots from pushing a cut-off outside the span between
        // start and target.
        SetMuffling(math::Clamp01(lowpassCurve.Evaluate(t)));
        co_await NextFrame();
    }
}

}  // namespace game
