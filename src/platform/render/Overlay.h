#pragma once
// Screen-space drawing for overlays (UI canvases, the on-screen joystick). An overlay registers itself with
// `Overlays::Add` (usually in OnEnable) and is called back once per rendered frame, after the world, the
// darkness and the post effect, in ascending `OverlayOrder()` (ties: order of registration).
//
// Coordinates are output pixels with the origin at the top-left corner and y pointing down, the same space
// as SDL mouse and touch positions (scaled by the screen size). Camera screen points (Camera.h) use the
// other convention (origin bottom-left, y up): flip with `height - y`.
//
// Everything here is safe without a display: with no video the drawers are simply never called, and
// `MeasureText` still measures with the font (SDL2_ttf needs no window).
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Sprite;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// What a drawer may draw with during DrawOverlay. Colours multiply the sprite's own (white = unchanged).
class OverlayContext {
public:
    virtual ~OverlayContext() = default;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    virtual void FillRect(const Rect& r, Color c) = 0;
    // Stretches the sprite over `r`, turned by `angleDeg` clockwise on screen around the rect's centre.
    virtual void DrawSprite(const Sprite* s, const Rect& r, Color tint = {}, float angleDeg = 0) = 0;
    // Nine-slice: corners of `borderPx` source pixels are drawn `cornerScale` times as large (a whole number
    // keeps pixel art crisp; at most half the rect), edges stretch along one axis, the middle in both.
    virtual void DrawSprite9(const Sprite* s, const Rect& r, float borderPx, Color tint,
                             float cornerScale) = 0;
    void DrawSprite9(const Sprite* s, const Rect& r, float borderPx, Color tint = {}) {
        DrawSprite9(s, r, borderPx, tint, 1.0f);
    }
    // Text aligned in `r`, with a line height of about `pixelHeight` pixels; with `wrap` lines break at
    // spaces to fit r.w. '\n' always breaks. Text larger than r overflows it (around the alignment point), it
    // is not cut.
    virtual void DrawText(std::string_view text, const Rect& r, float pixelHeight, Color c,
                          TextAlignH h = TextAlignH::Left, TextAlignV v = TextAlignV::Top,
                          bool wrap = false) = 0;
    // Size in pixels of the text as DrawText would lay it out (wrapWidth 0: no wrapping).
    virtual Vec2 MeasureText(std::string_view text, float pixelHeight, float wrapWidth = 0) = 0;
};

class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual int OverlayOrder() const { return 0; }
    virtual void DrawOverlay(OverlayContext& ctx) = 0;
};

namespace Overlays {
// Registration is process-wide and works with or without a render module. Remove before the drawer dies.
void Add(OverlayDrawer* d);
void Remove(OverlayDrawer* d);
bool Contains(const OverlayDrawer* d);
// The registered drawers in order of registration.
const std::vector<OverlayDrawer*>& All();
// Size in pixels of `text` as the overlay context would draw it; works headless.
Vec2 MeasureText(std::string_view text, float pixelHeight, float wrapWidth = 0);
}  // namespace Overlays

}  // namespace eng
