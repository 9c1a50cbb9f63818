#pragma once
// A screen-space canvas: the root of a tree of UI elements, drawn over the world. Layout works in canvas
// units (reference pixels); `scaleMode` says how many screen pixels a unit is:
// - ShorterSide (the default): the screen's shorter side is as many units as the reference's shorter side, so
//   a phone turned to portrait keeps the sizes of its landscape layout, and the longer side has the rest.
// - MatchWidthOrHeight: between the width's scale (match 0) and the height's (match 1), blended in log space
//   so that 0.5 halves the difference in either direction.
// Then `minUnitDp` floors the scale on dense small screens: a unit is never less than that many dp, so sizes
// given in units keep a physical minimum (at 0.75, 64 units are at least 48 dp: a touch target) and such a
// screen has fewer units to lay out in. Canvases draw in ascending `sortingOrder`.
// Pointer presses go to the topmost pointer target under them: the highest canvas first, then the last drawn
// element.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/input/PointerBlockers.h"
#include "platform/render/Overlay.h"

namespace eng {

class UiElement;

class Canvas : public Behaviour, public OverlayDrawer, public PointerBlocker {
public:
    enum class ScaleMode { ShorterSide, MatchWidthOrHeight };
    ScaleMode scaleMode = ScaleMode::ShorterSide;
    float referenceWidth = 1280;
    float referenceHeight = 720;
    float match = 1;  // MatchWidthOrHeight: 0 width, 1 height
    float minUnitDp = 0;
    int sortingOrder = 0;

    Canvas() = default;
    ~Canvas() override;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 Size() const;
    // The screen's safe area in canvas units (origin at the bottom-left corner, y up).
    Rect SafeRect() const;
    bool Portrait() const { return Size().y > Size().x; }

    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(OverlayContext& ctx) override;
    bool BlocksPointer(Vec2 screenPos) const override;

    // The topmost pointer target of every enabled canvas under a point (input pixels), or null.
    static UiElement* TopmostAt(Vec2 screenPos);
    // Enabled canvases, in drawing order.
    static std::vector<Canvas*> Enabled();

private:
    UiElement* TopmostInThis(Vec2 screenPos) const;
};

}  // namespace eng
