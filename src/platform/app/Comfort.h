#pragma once
// Comfort and accessibility options that the engine's own components honour. One set for the process; the
// game fills it from the player's settings. The defaults change nothing.
//
//   shakeStrength     FollowCamera's noise shake is scaled by it: 0 keeps the view still, 1 is the authored
//   shake reducedFlashes    Light2D flicker wavers kReducedFlicker as deep; Images marked `flash` and the
//   post effect's
//                     red pulse show at kReducedFlash of their strength
//   reducedPostGrain  the post effect's grain, colour tint and colour split show at kReducedPost of their
//   strength
//                     (the monster chase effect); its vignette stays
//   joystickOnRight   OnScreenJoystick mirrors its place and its floating area to the right side of the
//   screen joystickScale     OnScreenJoystick's radius is scaled by it (kMinJoystickScale ..
//   kMaxJoystickScale) haptics           Haptics::Rumble does nothing while it is off
namespace eng {

struct ComfortOptions {
    float shakeStrength = 1;
    bool reducedFlashes = false;
    bool reducedPostGrain = false;
    bool joystickOnRight = false;
    float joystickScale = 1;
    bool haptics = true;

    static constexpr float kReducedFlicker = 0.25f;
    static constexpr float kReducedFlash = 0.2f;
    static constexpr float kReducedPost = 0.3f;
    static constexpr float kMinJoystickScale = 0.6f;
    static constexpr float kMaxJoystickScale = 1.6f;

    // The scales the components apply, with the values held in range.
    float ShakeScale() const;
    float FlickerScale() const { return reducedFlashes ? kReducedFlicker : 1.0f; }
    float FlashScale() const { return reducedFlashes ? kReducedFlash : 1.0f; }
    float PostGrainScale() const { return reducedPostGrain ? kReducedPost : 1.0f; }
    float JoystickScale() const;
};

// The process's options.
ComfortOptions& Comfort();
// Back to the defaults (tests).
void ResetComfort();

}  // namespace eng
