/*
 * Funnels pointer releases and direct calls through Click(), whose single state check gates both;
 * a release outside the button does nothing.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("onClick", onClick.bindings);
}

std::string Button::Validate() const {
    return ui_detail::Check(onClick.bindings, "onClick");
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke(this, "onClick");
}

void Button::OnPointerUp(Vec2, bool inside) {
    if (inside) Click();
}

}  // namespace eng
