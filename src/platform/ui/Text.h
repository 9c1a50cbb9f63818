#pragma once
// A text label in its rect: `fontSize` is the glyph height in canvas units (reference pixels), lines wrap at
// words when `wrap` is on, '\n' always breaks. `shadow` draws a dark copy under it for text over busy art.
// With `bestFit` a text too large for its rect on this screen is drawn smaller, in whole pixels, down to
// `minFontSize` (canvas units): it fits when its lines are no taller than the rect and no line, nor any word
// of wrapped text, is wider (a word is never broken to fit).
// A text with no canvas above it (a label moved under a world object) draws itself at its object's position
// as the main camera sees it, its RectTransform's size and pivot around that point, in reference pixels of a
// screen whose shorter side is 720 pixels.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiElement.h"

namespace eng {

class Text : public Behaviour, public UiElement, public OverlayDrawer {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    bool shadow = false;
    bool bestFit = false;
    float minFontSize = 16;

    Text() = default;
    ~Text() override;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;
    void DrawUi(UiPainter& p) override;

    // The pixel height the text is drawn at in a box of `box` pixels, at `scale` pixels per canvas unit.
    float FittedPixelHeight(Vec2 box, float scale) const;
    // The text at pixel height `px` fits a box of `box` pixels (see bestFit).
    bool FitsAt(Vec2 box, float px) const;
    // Screen pixels per unit of a world label (a text without a canvas).
    static float WorldLabelScale(int screenWidth, int screenHeight);

    // World labels draw under the screen controls.
    int OverlayOrder() const override { return -20; }
    void DrawOverlay(OverlayContext& ctx) override;

private:
    void Draw(OverlayContext& ctx, const Rect& overlayRect, float scale);
    struct FitCache {
        std::string text;
        Vec2 box;
        float scale = 0, fontSize = 0, minFontSize = 0;
        bool wrap = false;
        float px = 0;
    };
    mutable FitCache fit_{};
};

}  // namespace eng
