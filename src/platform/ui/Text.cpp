#include "platform/ui/Text.h"

#include "platform/camera/Camera.h"
#include "platform/ui/RectTransform.h"

namespace eng {

Text::Text(const Text& o)
    : Behaviour(o),
      UiElement(),
      OverlayDrawer(),
      text(o.text),
      fontSize(o.fontSize),
      color(o.color),
      alignment(o.alignment),
      wrap(o.wrap),
      shadow(o.shadow) {}

Text::~Text() { Overlays::Remove(this); }

void Text::OnEnable() { Overlays::Add(this); }
void Text::OnDisable() { Overlays::Remove(this); }

void Text::Fields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
    v("wrap", wrap);
    v("shadow", shadow);
}

std::string Text::Validate() const { return fontSize > 0 ? std::string() : "fontSize must be above 0"; }

void Text::DrawUi(UiPainter& p) {
    Draw(p.ctx, p.ToOverlay(UiLayout::ScreenRectOf(gameObject())), fontSize * p.scale);
}

void Text::DrawOverlay(OverlayContext& ctx) {
    if (!isActiveAndEnabled() || UiLayout::CanvasOf(gameObject())) return;  // a canvas draws it
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 at = cam->WorldToScreenPoint(gameObject()->position());
    float scale = float(ctx.ScreenHeight()) / 720.0f;
    Vec2 size{200, 60}, pivot{0.5f, 0.5f};
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) size = rt->sizeDelta, pivot = rt->pivot;
    size = size * scale;
    Rect r{at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
    Draw(ctx, {r.x, float(ctx.ScreenHeight()) - (r.y + r.h), r.w, r.h}, fontSize * scale);
}

void Text::Draw(OverlayContext& ctx, const Rect& r, float px) {
    if (text.empty() || color.a <= 0) return;
    int a = int(alignment);
    auto h = TextAlignH(a % 3);
    auto v = TextAlignV(a / 3);
    if (shadow) {
        float o = std::max(1.0f, px * 0.06f);
        ctx.DrawText(text, {r.x + o, r.y + o, r.w, r.h}, px, {0, 0, 0, color.a * 0.7f}, h, v, wrap);
    }
    ctx.DrawText(text, r, px, color, h, v, wrap);
}

}  // namespace eng
