#pragma once
// Internal to platform/input: the raw events that the SDL poll and injection both feed, and the frame step
// that applies them. Game code uses Input.h.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace eng::input_detail {

struct RawEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        Text,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        PadAxis,
        PadDown,
        PadUp,
        PadConnected,
        PadDisconnected,
        Focus,
        Blur
    };
    Kind kind = Kind::Text;
    int code = 0;   // key, mouse button, finger id, gamepad axis or button
    Vec2 position;  // pixels, bottom-left origin
    float value = 0;
    std::string text;
};

void Enqueue(RawEvent e);
// Applies the queued events for the frame now starting (Time().frameCount). Runs once per frame; without an
// input module in the current world, queries of Input run it themselves.
void BeginFrame();
// Counts the frames of input applied since the process started (never reset, unlike Time().frameCount).
uint64_t FrameSerial();
// Whether a focused text field wants characters (phones show their keyboard then).
bool TextInputWanted();
void SetTextInputWanted(bool on);

}  // namespace eng::input_detail
