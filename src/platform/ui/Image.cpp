/*
 * Draws a sprite, or a plain filled rectangle when there is none, into the object's screen
 * rectangle. A Selectable on the same object supplies a tint and may swap the sprite; flash then
 * scales the alpha.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/app/Comfort.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace eng {

void Image::Fields(FieldVisitor& v) {
    v("sprite", sprite);
    v("color", color);
    v.Enum("imageType", imageType, {"Simple", "Sliced"});
    v("border", border);
    v("preserveAspect", preserveAspect);
    v("pixelPerfect", pixelPerfect);
    v("cover", cover);
    v("raycastTarget", raycastTarget);
    v("flash", flash);
}

void Image::DrawUi(UiPainter& p) {
    Color c = color;
    const Sprite* shown = sprite;
    if (auto* s = gameObject()->GetComponent<Selectable>()) {
        Color t = s->StateTint();
        c = {std::min(1.0f, c.r * t.r), std::min(1.0f, c.g * t.g), std::min(1.0f, c.b * t.b), c.a * t.a};
        shown = s->StateSprite(sprite);
    }
    if (flash) c.a *= Comfort().FlashScale();
    if (c.a <= 0) return;
    Rect r = p.ToOverlay(UiLayout::ScreenRectOf(gameObject()));
    if (r.w <= 0 || r.h <= 0) return;
    if (!shown) {
        p.ctx.FillRect(r, c);
        return;
    }
    if (imageType == Type::Sliced) {
        p.ctx.DrawSprite9(shown, r, border, c, p.ArtScale());
        return;
    }
    if ((preserveAspect || pixelPerfect || cover) && shown->width > 0 && shown->height > 0) {
        const float kx = r.w / float(shown->width), ky = r.h / float(shown->height);
        // Cover takes the larger ratio, filling the rectangle and overflowing on one axis;
        // otherwise the smaller ratio fits the sprite inside.
        float k = cover ? std::max(kx, ky) : std::min(kx, ky);
        // A 32x32 sprite in a 100x100 rectangle goes from 3.125 to 3, drawn 96x96 with a margin of
        // 2. Scales below 1 stay as they are, since flooring would give 0.
        if (pixelPerfect && !cover && k >= 1) k = std::floor(k);
        float w = shown->width * k, h = shown->height * k;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
    p.ctx.DrawSprite(shown, r, c);
}

}  // namespace eng
