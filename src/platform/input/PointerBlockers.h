#pragma once
// Screen controls that take pointer presses for themselves (UI canvases) register here, so that a press they
// take does not also start the on-screen joystick. Those drawn over every canvas (a full-screen advert) also
// keep the presses they take from the UI controls beneath. Positions are input pixels (bottom-left origin, y
// up).
#include "platform/core/Math.h"

namespace eng {

class PointerBlocker {
public:
    virtual ~PointerBlocker() = default;
    // True when a press at `screenPos` lands on something of this blocker that reacts to pointers.
    virtual bool BlocksPointer(Vec2 screenPos) const = 0;
    // True for a blocker drawn above every UI canvas.
    virtual bool OverCanvases() const { return false; }
};

namespace PointerBlockers {
void Add(const PointerBlocker* b);
void Remove(const PointerBlocker* b);
bool Blocks(Vec2 screenPos);
// Only the blockers over every canvas.
bool BlocksOverCanvases(Vec2 screenPos);
}  // namespace PointerBlockers

}  // namespace eng
