/*
 * Follows one pointer per control from press to release and turns it into the virtual OnPointer
 * calls that the controls override. Update does the tracking; the tint and sprite are worked out
 * from its flags when asked for.
 */
#include "platform/ui/Selectable.h"

#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng {
void Selectable::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("pressedSprite", pressedSprite);
}

const Sprite* Selectable::StateSprite(const Sprite* normal) const {
    // A control can be made non-interactable in the middle of a press, hence the extra test.
    return IsPressed() && interactable && pressedSprite ? pressedSprite : normal;
}

Rect Selectable::ScreenRect() const {
    return UiLayout::ScreenRectOf(gameObject());
}

Color Selectable::StateTint() const {
    if (!interactable) return disabledColor;
    if (IsPressed()) return pressedColor;
    if (IsHovered()) return highlightedColor;
    return normalColor;
}

void Selectable::OnDisable() {
    pressed_.reset();
    hovered_ = false;
}

void Selectable::Update() {
    const Rect rect = ScreenRect();
    hovered_ = interactable && rect.Contains(Input::mousePosition());
    for (const Pointer& p : Input::pointers()) {
        if (p.phase == TouchPhase::Began) {
            // A second finger is ignored while the first one holds the control.
            if (pressed_) continue;
            if (rect.Contains(p.position) && Canvas::TopmostAt(p.position) == this) {
                if (!interactable) continue;
                // Set before the handler, so that a handler which disables the control has the
                // press cleared by OnDisable.
                pressed_ = p.id;
                OnPointerDown(p.position);
            } else {
                // Also reached inside the rect when another target lies on top.
                OnPressElsewhere();
            }
        } else if (pressed_ && *pressed_ == p.id) {
            if (p.phase == TouchPhase::Moved) {
                OnPointerDrag(p.position);
            } else if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled) {
                // Cleared first, so IsPressed() is already false inside OnPointerUp.
                pressed_.reset();
                // A cancelled contact (focus lost) clicks nothing.
                OnPointerUp(p.position,
                            p.phase == TouchPhase::Ended && interactable && rect.Contains(p.position));
            }
        }
        if (!isActiveAndEnabled()) return;  // a handler may have hidden the control
    }
}

}  // namespace eng
