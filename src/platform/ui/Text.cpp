/*
 * Draws a string into a rectangle, reached by two routes that meet in Draw. Under a canvas, DrawUi
 * supplies the rect and scale; otherwise the overlay list, joined while the text is enabled, calls
 * DrawOverlay, which projects the object's position through the main camera. Draw then takes the
 * glyph height from FittedPixelHeight, which searches sizes with FitsAt and keeps its last answer
 * in `fit_`.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/ui/RectTransform.h"

namespace eng {
Text::~Text() {
    Overlays::Remove(this);
}

void Text::OnEnable() {
    Overlays::Add(this);
}
void Text::OnDisable() {
    Overlays::Remove(this);
}

void Text::Fields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
            "LowerLeft", "LowerCenter", "LowerRight"});
    v("wrap", wrap);
    v("shadow", shadow);
    v("bestFit", bestFit);
    v("minFontSize", minFontSize);
}

std::string Text::Validate() const {
    // The negated test also rejects NaN, which `fontSize <= 0` would let through.
    if (!(fontSize > 0)) return "fontSize must be above 0";
    if (!(minFontSize > 0)) return "minFontSize must be above 0";
    return {};
}

void Text::DrawUi(UiPainter& p) {
    Draw(p.ctx, p.ToOverlay(UiLayout::ScreenRectOf(gameObject())), p.scale);
}

bool Text::FitsAt(Vec2 box, float px) const {
    constexpr float kSlack = 0.5f;  // rounding of the rect's edges
    const Vec2 size = Overlays::MeasureText(text, px, wrap ? box.x : 0);
    if (size.y > box.y + kSlack) return false;
    if (!wrap) return size.x <= box.x + kSlack;
    // Wrapping cuts a word wider than the line between characters; that counts as not fitting.
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = text.find_first_of(" \n", i);
        const std::string_view word =
            std::string_view(text).substr(i, end == std::string::npos ? end : end - i);
        if (!word.empty() && Overlays::MeasureText(word, px).x > box.x + kSlack) return false;
        if (end == std::string::npos) break;
        i = end + 1;
    }
    return true;
}

float Text::FittedPixelHeight(Vec2 box, float scale) const {
    const float nominal = std::max(1.0f, std::round(fontSize * scale));
    if (!bestFit || text.empty()) return nominal;
    FitCache& c = fit_;
    // A `px` above 0 marks a filled cache. Every input of the search is compared, so a new setting
    // that affects fitting must be added here and to the store below.
    if (c.px > 0 && c.text == text && c.box.x == box.x && c.box.y == box.y && c.scale == scale &&
        c.fontSize == fontSize && c.minFontSize == minFontSize && c.wrap == wrap)
        return c.px;
    // Capping at nominal means fitting never enlarges text: fontSize 12 with minFontSize 16 at
    // scale 1 gives 12.
    const float lowest = std::min(nominal, std::max(1.0f, std::round(minFontSize * scale)));
    float px = nominal;
    if (!FitsAt(box, nominal)) {
        // The largest whole size that fits; the smallest allowed when none does.
        float lo = lowest, hi = nominal - 1;
        px = lowest;
        // Bisection, relying on smaller sizes fitting wherever a larger one does. From 16 to 31 it
        // tries 23 first, then 27 if that fits.
        while (lo <= hi) {
            const float mid = std::floor((lo + hi) * 0.5f);
            if (FitsAt(box, mid))
                px = mid, lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    c = {text, box, scale, fontSize, minFontSize, wrap, px};
    return px;
}

float Text::WorldLabelScale(int w, int h) {
    // A 1920 by 1080 screen gives 1.5, in either orientation.
    return float(std::min(w, h)) / 720.0f;
}

void Text::DrawOverlay(OverlayContext& ctx) {
    if (!isActiveAndEnabled() || UiLayout::CanvasOf(gameObject())) return;  // a canvas draws it
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 at = cam->WorldToScreenPoint(gameObject()->position());
    float scale = WorldLabelScale(ctx.ScreenWidth(), ctx.ScreenHeight());
    Vec2 size{200, 60}, pivot{0.5f, 0.5f};
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) size = rt->sizeDelta, pivot = rt->pivot;
    size = size * scale;
    // Built with y up from the pivot point, then flipped to the overlay's y-down origin in the
    // call below.
    Rect r{at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
    Draw(ctx, {r.x, float(ctx.ScreenHeight()) - (r.y + r.h), r.w, r.h}, scale);
}

void Text::Draw(OverlayContext& ctx, const Rect& r, float scale) {
    if (text.empty() || color.a <= 0) return;
    const float px = FittedPixelHeight({r.w, r.h}, scale);
    int a = int(alignment);
    // The enumerators run row by row, three to a row, so their order matters: MiddleRight is 5,
    // giving column 2 and row 1.
    auto h = TextAlignH(a % 3);
    auto v = TextAlignV(a / 3);
    if (shadow) {
        // At 48 pixels the shadow shifts by 2.88; small text still gets a full pixel.
        float o = std::max(1.0f, px * 0.06f);
        ctx.DrawText(text, {r.x + o, r.y + o, r.w, r.h}, px, {0, 0, 0, color.a * 0.7f}, h, v, wrap);
    }
    ctx.DrawText(text, r, px, color, h, v, wrap);
}

}  // namespace eng
