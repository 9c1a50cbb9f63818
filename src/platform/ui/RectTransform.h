#pragma once
// Where a UI element sits: a rect inside its parent's rect. The anchors are fractions of the parent rect (equal
// anchors: a point, different: a stretch), `anchoredPosition` moves the pivot from the anchor point, and
// `sizeDelta` is the size beyond the anchors' span (the plain size when the anchors meet). Canvas units are
// reference pixels (see Canvas). Objects without a RectTransform fill their parent's rect.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Overlay.h"

namespace eng {

class Canvas;

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void Fields(FieldVisitor& v) override;

    // The rect of `parentRect`'s child that these settings describe (both in the same units).
    Rect Place(const Rect& parentRect) const;
    // Rect in canvas units, origin at the canvas's bottom-left corner, y up.
    Rect CanvasRect() const;
    // Rect in input pixels (bottom-left origin, y up), the space of Input::mousePosition.
    Rect ScreenRect() const;
    Canvas* GetCanvas() const;
};

namespace UiLayout {
// The nearest canvas at or above `o` (null when there is none).
Canvas* CanvasOf(const SceneObject* o);
// The rect of an object in canvas units: its RectTransform placed in its parent's rect, the whole canvas for
// the canvas's own object, the parent's rect for objects without a RectTransform.
Rect CanvasRectOf(const SceneObject* o);
// In input pixels. Without a canvas, canvas units are pixels.
Rect ScreenRectOf(const SceneObject* o);
}  // namespace UiLayout

}  // namespace eng
