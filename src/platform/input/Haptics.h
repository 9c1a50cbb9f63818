#pragma once
// Short vibrations for moments the player should feel. Gamepads rumble through SDL (every open one); the web
// build also asks the browser to vibrate the device (navigator.vibrate, phones). Where there is no such
// device nothing happens, and nothing is ever reported: a request is a wish, not a promise. While the
// player's haptics option is off (Comfort) no request is made.
namespace eng::Haptics {

// `strength` 0..1 (both motors of a gamepad), `seconds` up to 2.
void Rumble(float strength, float seconds);
// Requests made in this process, after the option's check (tests; what reached a device is SDL's business).
int RequestCount();

}  // namespace eng::Haptics
