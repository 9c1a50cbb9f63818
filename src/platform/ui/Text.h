#pragma once
// A text label in its rect: `fontSize` is the glyph height in canvas units (reference pixels), lines wrap at
// words when `wrap` is on, '\n' always breaks. `shadow` draws a dark copy under it for text over busy art.
// A text with no canvas above it (a label moved under a world object) draws itself at its object's position
// as the main camera sees it, its RectTransform's size and pivot around that point, in reference pixels of a
// 720-pixel-high screen.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiElement.h"

namespace eng {

class Text : public Behaviour, public UiElement, public OverlayDrawer {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
    };
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    bool shadow = false;

    Text() = default;
    Text(const Text& o);
    ~Text() override;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;
    void DrawUi(UiPainter& p) override;

    // World labels draw under the screen controls.
    int OverlayOrder() const override { return -20; }
    void DrawOverlay(OverlayContext& ctx) override;

private:
    void Draw(OverlayContext& ctx, const Rect& overlayRect, float pixelHeight);
};

}  // namespace eng
