/*
 * Maps pointer positions to a value and the value back to a knob position, both through Travel, so
 * the knob sits where the pointer put it. Stored values pass through Clean, and SetValue raises
 * the event only for a real change.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiShapes.h"

namespace eng {

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("value", value);
    v("wholeNumbers", wholeNumbers);
    v("trackSprite", trackSprite);
    v("knobSprite", knobSprite);
    v("trackColor", trackColor);
    v("fillColor", fillColor);
    v("knobColor", knobColor);
    v("onValueChanged", onValueChanged.bindings);
}

std::string Slider::Validate() const {
    if (!(maxValue > minValue)) return "maxValue must be above minValue";
    return ui_detail::Check(onValueChanged.bindings, "onValueChanged");
}

// Brings a value loaded from content into range without raising the event.
void Slider::Awake() {
    value = Clean(value);
}

// NaN would pass through the clamp, so it becomes minValue. The bounds are ordered first because
// std::clamp needs low before high.
float Slider::Clean(float v) const {
    if (std::isnan(v)) v = minValue;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
}

void Slider::SetValue(float v) {
    float c = Clean(v);
    // Compared after cleaning: with whole numbers, moving from 3.1 to 3.4 stays at 3 and raises
    // nothing.
    if (c == value) return;
    value = c;
    onValueChanged.Invoke(this, "onValueChanged", value);
}

// The knob's centre stays half the height from each end: a rect 200 wide and 40 high at x 0 gives
// 20 to 180. A rect narrower than its height puts both ends at the centre.
void Slider::Travel(const Rect& r, float& x0, float& x1) const {
    float knob = r.h / 2;
    x0 = r.x + knob;
    x1 = r.x + r.w - knob;
    if (x1 < x0) x0 = x1 = r.x + r.w / 2;
}

void Slider::OnPointerDown(Vec2 pos) {
    OnPointerDrag(pos);
}

void Slider::OnPointerDrag(Vec2 pos) {
    float x0, x1;
    Travel(ScreenRect(), x0, x1);
    // With ends 20 and 180, a pointer at 60 gives 0.25. Ends that coincide give 0, which avoids
    // dividing by zero.
    SetNormalizedValue(x1 > x0 ? std::clamp((pos.x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f);
}

void Slider::DrawUi(UiPainter& p) {
    Rect in = ScreenRect();
    if (in.w <= 0 || in.h <= 0) return;
    Rect r = p.ToOverlay(in);
    Color t = StateTint();
    auto tint = [&t](Color c) { return Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; };
    float x0, x1;
    Travel(in, x0, x1);
    float kx = x0 + (x1 - x0) * normalizedValue();
    float th = std::max(4.0f, r.h * 0.28f);
    Rect track{r.x + r.h / 4, r.y + (r.h - th) / 2, r.w - r.h / 2, th};
    // Reaches to the knob's centre; the short piece left at the lowest value is covered by the
    // knob, which is drawn last.
    Rect fill{track.x, track.y, std::max(0.0f, kx - track.x), th};
    float border = std::min(UiShapes::kBoxBorder, th / 2);
    if (trackSprite)
        p.ctx.DrawSprite9(trackSprite, track, th / 2, tint({1, 1, 1, 1}));
    else
        p.ctx.DrawSprite9(UiShapes::RoundedBox(), track, border, tint(trackColor));
    if (fill.w > 0) p.ctx.DrawSprite9(UiShapes::RoundedBox(), fill, border, tint(fillColor));
    float kr = r.h * 0.42f;
    Rect knob{kx - kr, r.y + r.h / 2 - kr, 2 * kr, 2 * kr};
    p.ctx.DrawSprite(knobSprite ? knobSprite : UiShapes::Disc(), knob, tint(knobColor));
}

}  // namespace eng
