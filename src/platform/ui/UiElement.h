#pragma once
// What a canvas draws and routes pointers to: behaviours that also derive from UiElement (Image, Text, the
// selectable controls). A canvas walks its objects depth first in child order, drawing each element it finds,
// so later siblings and children are drawn on top and win pointer presses.
#include "platform/core/Math.h"
#include "platform/render/Overlay.h"

namespace eng {

class SceneObject;

// Draw helper handed to elements: canvas scale and the flip from input pixels (bottom-left origin, y up) to
// overlay pixels (top-left origin, y down).
struct UiPainter {
    OverlayContext& ctx;
    float scale = 1;  // screen pixels per canvas unit
    float screenHeight = 0;
    Rect ToOverlay(const Rect& r) const { return {r.x, screenHeight - (r.y + r.h), r.w, r.h}; }
    // The whole number of screen pixels per art pixel nearest the canvas scale (at least 1): pixel art drawn
    // at it keeps every art pixel the same size.
    float ArtScale() const { return WholeScale(scale); }
    static float WholeScale(float s) { return s < 1.5f ? 1.0f : float(int(s + 0.5f)); }
};

class UiElement {
public:
    virtual ~UiElement() = default;
    virtual void DrawUi(UiPainter& p) {}
    // True when a press on its rect belongs to it (and so never reaches the joystick or elements below).
    virtual bool IsPointerTarget() const { return false; }
};

}  // namespace eng
