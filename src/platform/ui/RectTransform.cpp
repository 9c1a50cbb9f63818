/*
 * Finds an element's rect by walking up its parents to the nearest canvas, then placing each
 * RectTransform inside the rect above it on the way back. The work is done in canvas units and
 * scaled to pixels at the end by ScreenRectOf. Nothing is stored, so a changed field shows in the
 * next call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/ui/Canvas.h"

namespace eng {

void RectPlacement::Fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("maxSize", maxSize);
}

std::string RectPlacement::Validate() const {
    if (maxSize.x < 0 || maxSize.y < 0) return "maxSize must not be negative (0: no cap)";
    return {};
}

// For a parent 200 wide, anchors 0 to 1, a central pivot and sizeDelta.x -20, the width is 180 and
// x is 10. A maxSize.x of 100 then gives x 50, still centred, because the pivot point is computed
// before the cap.
Rect RectPlacement::Place(const Rect& p) const {
    float ax0 = p.x + p.w * anchorMin.x, ax1 = p.x + p.w * anchorMax.x;
    float ay0 = p.y + p.h * anchorMin.y, ay1 = p.y + p.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    if (maxSize.x > 0) w = std::min(w, maxSize.x);
    if (maxSize.y > 0) h = std::min(h, maxSize.y);
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void RectTransform::Fields(FieldVisitor& v) {
    RectPlacement::Fields(v);
    v("safeArea", safeArea);
}

Rect RectTransform::CanvasRect() const {
    return UiLayout::CanvasRectOf(gameObject());
}
Rect RectTransform::ScreenRect() const {
    return UiLayout::ScreenRectOf(gameObject());
}
Canvas* RectTransform::GetCanvas() const {
    return UiLayout::CanvasOf(gameObject());
}

namespace UiLayout {

Canvas* CanvasOf(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that merely touch count as not meeting.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect CanvasRectOf(const SceneObject* o) {
    if (!o) return {0, 0, float(Screen::width()), float(Screen::height())};
    // A canvas ends the walk, so a RectTransform on the same object has no effect.
    if (Canvas* c = o->GetComponent<Canvas>()) return {0, 0, c->Size().x, c->Size().y};
    Rect parent = CanvasRectOf(o->Parent());
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) return parent;
    Canvas* canvas = rt->safeArea ? CanvasOf(o) : nullptr;
    // Narrowed before either placement, so a PortraitRect is kept in the safe area too. Without a
    // canvas, safeArea changes nothing.
    if (canvas) parent = Intersect(parent, canvas->SafeRect());
    if (auto* pr = o->GetComponent<PortraitRect>(); pr && pr->enabled()) {
        if (!canvas) canvas = CanvasOf(o);
        if (canvas && canvas->Portrait()) return pr->Place(parent);
    }
    return rt->Place(parent);
}

Rect ScreenRectOf(const SceneObject* o) {
    Canvas* c = CanvasOf(o);
    float s = c ? c->ScaleFactor() : 1.0f;
    Rect r = CanvasRectOf(o);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace UiLayout
}  // namespace eng
