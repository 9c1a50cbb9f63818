#pragma once
// The exit door: a lift whose open side is its local down direction. While the player is outside it turns,
// once a second of scaled time, to face the player in quarter turns. When the player walks into its trigger
// area the ending sequence runs: the fourth wall closes the lift, the lift sound plays, the game's sound is
// muffled by lowering the mixer's low-pass cut-offs along `lowpassCurve`, and the level transition fades out
// and loads the next scene of the build list.
//
// Content type "ExitDoor" on the template's root, next to its trigger collider:
// `raycastCheckRotationDistance` (0.5), `tileMask` (layers the back probe tests), `fourthWall`, `elevatorSFX`
// (AudioSource), `mainMixer` (AudioMixer, default the one mixer), `targetLowpassCutoffFrequency` (Hz, 1125),
// `lowpassCurve` (weight 1 = the starting cut-offs, 0 = the target; its last key ends the muffling).
//
// Decisions:
// - A blocked back probe turns the door a further quarter turn and probes again, up to three times; when the
//   third turn is still blocked the door logs "No Valid Exit Door Rotation Found!" and goes back to facing
//   the player (every side is as bad, and that one at least opens towards the player).
// - The ending sequence runs once: entering the trigger again (the player can step in and out inside the
// lift)
//   would restart the muffling from the open cut-offs and replay the lift sound.
// - When the next scene is refused (a broken file), the level goes on: the transition fades back in, the
//   sound opens up, the lift opens again, and walking out and in again tries once more.
#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"
#include "platform/core/Types.h"

namespace eng {
class AudioMixer;
class AudioSource;
}  // namespace eng

namespace game {

class LevelTransition;

class ExitDoor : public eng::Behaviour {
public:
    static constexpr float kAngleOffset = 90;  // degrees from the facing angle to the door's z rotation
    static constexpr int kMaxCorrectionAttempts = 3;
    // The lift closing behind the player: a soft, long rumble (Haptics).
    static constexpr float kLiftRumbleStrength = 0.35f, kLiftRumbleSeconds = 0.6f;

    float raycastCheckRotationDistance = 0.5f;
    eng::LayerMask tileMask;
    bool isInDoor = false;
    eng::Ref<eng::SceneObject> fourthWall;
    eng::Ref<eng::AudioSource> elevatorSFX;
    eng::AudioMixer* mainMixer = nullptr;  // null: the engine's one mixer
    float targetLowpassCutoffFrequency = 1125;
    eng::Curve lowpassCurve;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    // Only after a refused next scene: the player walking out lets the door turn again.
    void OnTriggerExit2D(eng::Collider2D* other) override;

    // Turns the open side to whichever of the four sides lies nearest the player's direction.
    void CorrectRotation();
    void ExecuteEndingSequence();
    // Blends every low-pass parameter from its value at the run's first level start down to the target.
    eng::Task MuffleSounds();

    // True while the probe along the door's local up finds something of `tileMask` (triggers ignored).
    bool BackIsBlocked() const;
    // The z rotation (degrees, before wrapping) that faces a door at `door` to a player at `player`.
    static float FacingAngle(eng::Vec2 door, eng::Vec2 player);
    // Each angle divided by 90, rounded half to even, times 90.
    static eng::Vec3 SnapToQuarterTurns(eng::Vec3 euler);

private:
    // Runs the transition, then reopens the door when its load was refused (the task outlives a refused load
    // only: a load that works replaces the level and the task with it).
    eng::Task LeaveLevel(LevelTransition* transition);
    void Reopen(LevelTransition* transition);
    // Low-pass cut-offs at weight w between the level's starting ones (1) and the target (0).
    void SetMuffling(float w);
    eng::AudioMixer& Mixer() const;
    // The door's own angles, read without a matrix round trip when it has no parent, so 45 stays 45.
    eng::Vec3 ReadEuler() const;
    bool endingStarted_ = false;
    eng::TaskHandle muffle_;
};

}  // namespace game
