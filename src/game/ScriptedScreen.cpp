/*
 * Replays the scripted resizes, drags and clicks as screen size changes and injected pointer
 * events. Each call resizes first, then lifts the taps begun earlier, moves the drags and begins
 * new taps, so touch points are worked out against the size already in force. Resizes, lifts and
 * clicks match on the exact frame number, so BeforeFrame has to be called for every frame in turn.
 */
#include "game/ScriptedScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;

namespace {
constexpr int kTapFinger = 9;  // fingers of their own, apart from the bot's
constexpr int kDragFinger = 10;
constexpr long kMaxDragMoveFrames = 16;
}  // namespace

void ScriptedScreen::BeforeFrame(long frame) {
    for (const auto& r : resizes_)
        if (r.frame == frame) {
            // Sizes are given in dp and scaled to pixels: a width of 411 at ratio 2.625 is
            // 1078.875, rounded to 1079.
            Screen::SetSize(int(std::lround(float(r.width) * ratio_)),
                            int(std::lround(float(r.height) * ratio_)));
            Log::Info("screen: resized to " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                      " dp");
        }
    for (auto it = lifts_.begin(); it != lifts_.end();) {
        if (it->frame != frame) {
            ++it;
            continue;
        }
        Input::InjectPointer(kTapFinger, TouchPhase::Ended, {it->x, it->y});
        it = lifts_.erase(it);
    }
    if (!drags_.empty())
        // A level started with --scene adds its companion scene (with the joystick) after the player's Start
        // looked for it; the bot joins them the same way.
        if (auto* pm = FindObjectOfType<PlayerMovement>(); pm && !pm->joystick)
            pm->joystick = FindObjectOfType<OnScreenJoystick>(true);
    for (size_t i = 0; i < drags_.size(); ++i) {
        const auto& d = drags_[i];
        if (frame < d.from || frame > d.to) continue;
        const float w = float(Screen::width()), h = float(Screen::height());
        // A drag over frames 10 to 50 moves for 40 / 4 = 10 frames: halfway at frame 15, at its
        // end point from frame 20 on. The lower bound of 1 keeps drags shorter than four frames
        // from dividing by zero.
        const long moveFrames = std::clamp((d.to - d.from) / 4, 1L, kMaxDragMoveFrames);
        const float t = std::min(1.0f, float(frame - d.from) / float(moveFrames));
        // Fractions from the top-left; input pixels have y up.
        const Vec2 at{(d.x0 + (d.x1 - d.x0) * t) * w, (1 - (d.y0 + (d.y1 - d.y0) * t)) * h};
        // One finger per drag, so that drags overlapping in time stay separate touches.
        const int finger = kDragFinger + int(i);
        const TouchPhase phase = frame == d.from ? TouchPhase::Began
                                 : frame == d.to ? TouchPhase::Ended
                                                 : TouchPhase::Moved;
        Input::InjectPointer(finger, phase, at);
    }
    for (const auto& c : clicks_) {
        if (c.frame != frame) continue;
        Button* target = nullptr;
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name == c.button && b->isActiveAndEnabled()) target = b;
        if (!target) {
            Log::Warning("--click: no active button named '" + c.button + "' at frame " +
                         std::to_string(frame));
            continue;
        }
        const Rect r = UiLayout::ScreenRectOf(target->gameObject());
        const float x = r.x + r.w * 0.5f, y = r.y + r.h * 0.5f;
        Input::InjectPointer(kTapFinger, TouchPhase::Began, {x, y});
        // Queued after this call's lift loop has run, so it goes out in the next frame's call, at
        // the point where the tap began even if the button has moved.
        lifts_.push_back({frame + 1, x, y});
    }
}

}  // namespace game
