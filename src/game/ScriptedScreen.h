#pragma once
// The command line's scripted screen changes and touches of headless and offscreen runs (--resize, --click,
// --drag), so that such a run can be turned like a phone, open a menu or hold the joystick, and be screenshot
// there. Each is applied before the frame it names runs. A tap is a touch that begins on the centre of the
// named active button and ends a frame later; a drag puts a finger down at its first point, moves it to the
// second over a quarter of its frames (and at most 16), holds it there and lifts it at its last frame.
#include <string>
#include <vector>

#include "game/CommandLine.h"

namespace game {

class ScriptedScreen {
public:
    explicit ScriptedScreen(const CommandLine& cl)
        : resizes_(cl.resizes), clicks_(cl.clicks), drags_(cl.drags), ratio_(cl.pixelRatio) {}
    // Before frame `frame` (counted from 1) runs.
    void BeforeFrame(long frame);

private:
    std::vector<CommandLine::Resize> resizes_;
    std::vector<CommandLine::Click> clicks_;
    std::vector<CommandLine::Drag> drags_;
    float ratio_ = 1;
    struct Lift {
        long frame;
        float x, y;
    };
    std::vector<Lift> lifts_;
};

}  // namespace game
