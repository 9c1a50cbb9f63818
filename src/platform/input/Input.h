#pragma once
// The state of the keyboard, mouse, touches and gamepad for the current frame.
//
// Coordinates are screen pixels with the origin at the BOTTOM-LEFT corner and y up (the camera's
// ScreenToWorldPoint takes them as they are). The state changes only at the start of a frame, when the input
// module applies the events that arrived since the last one; every query within a frame sees the same state.
// A press and its release never fall into the same frame: the release waits for the next frame, so each press
// is seen as held for at least one frame.
//
// Injection (tests, the autoplay bot, headless runs) queues events that behave exactly like the device's own:
// they take effect at the start of the next frame. Injecting the press of a key that types a character (a
// letter, a digit, Space) also types it, as a real keyboard does. Without an input module in the current
// world, the first query of a frame applies the queued events, so tests of other folders need no module.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, bottom-left origin
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// A mouse (left button) or finger contact, for controls that take either: the mouse has id -1.
struct Pointer {
    int id = -1;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;  // Began, Moved or Stationary while down; Ended or Canceled once
};
inline constexpr int kMousePointerId = -1;

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

class Input {
public:
    // Keys: pressed this frame, held, released this frame.
    static bool GetKeyDown(Key k);
    // A press that only one control may answer (Escape closes the topmost menu, not every open one): true for
    // the first caller in the frame the key went down, false for every later one. GetKeyDown still sees it.
    static bool UseKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    static bool anyKeyDown();
    // Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Fingers on the screen this frame, including those that ended this frame (phase Ended or Canceled).
    static const std::vector<Touch>& touches();
    static int touchCount();
    // Touches first, then the mouse while its left button is down or was released this frame.
    static const std::vector<Pointer>& pointers();
    // Characters typed this frame (UTF-8).
    static const std::string& inputString();
    // False while the player cannot see or reach the game: the window lost the focus or was minimised or
    // hidden, or the app went to the background. Each platform feeds its own signal of that into this one
    // state (a browser's hidden tab would come through InjectFocus). Held keys, buttons and touches are
    // released on losing it.
    static bool HasFocus();
    // A focus loss was applied this frame, even one the same frame's events undid (a browser tab that was
    // hidden while its frames were paused comes back with both at once).
    static bool FocusLostThisFrame();
    // Size of the screen (window or offscreen target) in pixels: eng::Screen's, which the render module
    // keeps.
    static Vec2 screenSize();
    static void SetScreenSize(int width, int height);

    // Gamepad (the last one to send anything). Stick axes in [-1, 1] with y up, no dead zone applied.
    static bool gamepadConnected();
    static float GetGamepadAxis(GamepadAxis a);
    static Vec2 gamepadLeftStick();
    // The d-pad as a direction: each axis -1, 0 or 1, y up.
    static Vec2 gamepadDpad();
    static bool GetGamepadButtonDown(GamepadButton b);
    static bool GetGamepadButton(GamepadButton b);

    // Injection: queued, applied at the start of the next frame.
    static void InjectKeyDown(Key k);
    static void InjectKeyUp(Key k);
    static void InjectText(const std::string& utf8);
    static void InjectMouseMove(Vec2 position);
    static void InjectMouseButton(int button, bool down);
    // phase Began puts a finger down, Moved moves it, Ended or Canceled lifts it.
    static void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void InjectGamepadAxis(GamepadAxis a, float value);
    static void InjectGamepadButton(GamepadButton b, bool down);
    static void InjectFocus(bool focused);
    // Convenience for tests and the bot: press (Began) or lift (Ended) at a point with the mouse or a finger.
    static void InjectPointer(int id, TouchPhase phase, Vec2 position);

    // Forgets every state and queued event (tests, scene-independent resets).
    static void Reset();
};

}  // namespace eng
