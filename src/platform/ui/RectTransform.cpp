#include "platform/ui/RectTransform.h"

#include "platform/camera/Screen.h"
#include "platform/ui/Canvas.h"

namespace eng {

void RectTransform::Fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
}

Rect RectTransform::Place(const Rect& p) const {
    float ax0 = p.x + p.w * anchorMin.x, ax1 = p.x + p.w * anchorMax.x;
    float ay0 = p.y + p.h * anchorMin.y, ay1 = p.y + p.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::CanvasRect() const { return UiLayout::CanvasRectOf(gameObject()); }
Rect RectTransform::ScreenRect() const { return UiLayout::ScreenRectOf(gameObject()); }
Canvas* RectTransform::GetCanvas() const { return UiLayout::CanvasOf(gameObject()); }

namespace UiLayout {

Canvas* CanvasOf(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect CanvasRectOf(const SceneObject* o) {
    if (!o) return {0, 0, float(Screen::width()), float(Screen::height())};
    if (Canvas* c = o->GetComponent<Canvas>()) return {0, 0, c->Size().x, c->Size().y};
    Rect parent = CanvasRectOf(o->Parent());
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->Place(parent);
    return parent;
}

Rect ScreenRectOf(const SceneObject* o) {
    Canvas* c = CanvasOf(o);
    float s = c ? c->ScaleFactor() : 1.0f;
    Rect r = CanvasRectOf(o);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace UiLayout
}  // namespace eng
