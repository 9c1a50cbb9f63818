#pragma once
// Base of the controls that take pointer presses (Button, InputField, Slider): press tracking, the colour
// tint of the control's state, and `interactable`. A press belongs to the control when it begins on its rect
// and the control is the topmost pointer target there; a control that is not interactable still takes presses
// (so they reach nothing below it) but ignores them.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiElement.h"

namespace eng {

class Sprite;

class Selectable : public Behaviour, public UiElement {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1.08f, 1.08f, 1.08f, 1};
    Color pressedColor{0.72f, 0.72f, 0.76f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
    Sprite* pressedSprite = nullptr;  // shown by the Image on the same object while pressed

    Selectable() = default;

    void Fields(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;
    bool IsPointerTarget() const override { return true; }

    bool IsPressed() const { return pressed_.has_value(); }
    bool IsHovered() const { return hovered_; }
    // Colour multiplier for the control's graphics: disabled, pressed, hovered or normal.
    Color StateTint() const;
    // The sprite the control's Image shows now: pressedSprite while pressed (when set), else `normal`.
    const Sprite* StateSprite(const Sprite* normal) const;
    // Rect in input pixels.
    Rect ScreenRect() const;

protected:
    virtual void OnPointerDown(Vec2 pos) {}
    virtual void OnPointerDrag(Vec2 pos) {}
    virtual void OnPointerUp(Vec2 pos, bool inside) {}
    // A press began somewhere that is not this control (text fields lose the focus on it).
    virtual void OnPressElsewhere() {}

private:
    std::optional<int> pressed_;
    bool hovered_ = false;
};

}  // namespace eng
