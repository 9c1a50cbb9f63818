/*
 * Checks the darkness settings and keeps the component listed with the render module while it is
 * enabled.
 */
#include "platform/render/Darkness.h"

#include "platform/render/RenderModule.h"

namespace eng {

void Darkness::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("color", color);
    v("softEdge", softEdge);
}

std::string Darkness::Validate() const {
    if (softEdge < 0) return "softEdge: must not be negative";
    if (color.a < 0 || color.a > 1) return "color: alpha must lie in 0..1";
    return {};
}

void Darkness::OnEnable() {
    module_ = RenderModule::Current();
    if (module_) module_->Add(this);
}
void Darkness::OnDisable() {
    // Uses the module remembered at enable, so removal reaches the one it was added to.
    if (module_) module_->Remove(this);
    module_ = nullptr;
}

}  // namespace eng
