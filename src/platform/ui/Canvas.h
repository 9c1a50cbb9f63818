#pragma once
// A screen-space canvas: the root of a tree of UI elements, drawn over the world. Layout works in reference
// pixels: the canvas is `referenceHeight` units tall whatever the window, and as wide as the window's aspect
// makes it, so the UI scales with the window height. Canvases draw in ascending `sortingOrder`.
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
    float referenceWidth = 1280;  // the canvas's width at the reference aspect; informative
    float referenceHeight = 720;
    int sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas& o);
    ~Canvas() override;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 Size() const;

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
