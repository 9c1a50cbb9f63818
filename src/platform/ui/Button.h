#pragma once
// A push button: a press that begins and ends on it (mouse or finger) clicks it, and a click runs `onClick`
// (content bindings, then code listeners). Its look is the Image on the same object, tinted by the state.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    // Runs the click as if pressed and released (when interactable and active).
    void Click();

protected:
    void OnPointerUp(Vec2 pos, bool inside) override;
};

}  // namespace eng
