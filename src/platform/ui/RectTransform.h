#pragma once
// Where a UI element sits: a rect inside its parent's rect. The anchors are fractions of the parent rect
// (equal anchors: a point, different: a stretch), `anchoredPosition` moves the pivot from the anchor point,
// and `sizeDelta` is the size beyond the anchors' span (the plain size when the anchors meet). Canvas units
// are reference pixels (see Canvas). Objects without a RectTransform fill their parent's rect.
//
// Holding on every screen shape:
// - `maxSize` caps the width and height (0: no cap) around the pivot, so a stretched panel fills a narrow
//   portrait screen and stops growing on a wide one.
// - `safeArea` places the rect in the part of its parent's rect that lies in the screen's safe area (Screen),
//   away from notches and rounded corners. Full-screen backgrounds leave it off.
// - A PortraitRect on the same object replaces these placement fields while the canvas is taller than wide.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Overlay.h"

namespace eng {

class Canvas;

// The placement fields that RectTransform and PortraitRect share.
struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 maxSize{0, 0};

    void Fields(FieldVisitor& v);
    std::string Validate() const;
    // The rect of `parentRect`'s child that these settings describe (both in the same units).
    Rect Place(const Rect& parentRect) const;
};

class RectTransform : public Behaviour, public RectPlacement {
public:
    bool safeArea = false;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override { return RectPlacement::Validate(); }

    using RectPlacement::Place;
    // Rect in canvas units, origin at the canvas's bottom-left corner, y up.
    Rect CanvasRect() const;
    // Rect in input pixels (bottom-left origin, y up), the space of Input::mousePosition.
    Rect ScreenRect() const;
    Canvas* GetCanvas() const;
};

// The placement of its object's RectTransform while the canvas is portrait (taller than wide): a pause button
// that moves within a thumb's reach, a row that becomes a column. Only the placement fields are replaced; the
// RectTransform's `safeArea` still applies.
class PortraitRect : public Behaviour, public RectPlacement {
public:
    void Fields(FieldVisitor& v) override { RectPlacement::Fields(v); }
    std::string Validate() const override { return RectPlacement::Validate(); }
};

namespace UiLayout {
// The nearest canvas at or above `o` (null when there is none).
Canvas* CanvasOf(const SceneObject* o);
// The rect of an object in canvas units: its RectTransform placed in its parent's rect, the whole canvas for
// the canvas's own object, the parent's rect for objects without a RectTransform.
Rect CanvasRectOf(const SceneObject* o);
// In input pixels. Without a canvas, canvas units are pixels.
Rect ScreenRectOf(const SceneObject* o);
// The overlap of two rects (empty, at a's corner, when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);
}  // namespace UiLayout

}  // namespace eng
