/*
 * Joins the current render module while enabled and leaves it when disabled. The module reads the
 * fields anew for each frame it draws, so a changed value needs no further call.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/render/RenderModule.h"

namespace eng {

void PostProcessVolume::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("weight", weight);
    v("vignette", vignette);
    v("tint", tint);
    v("grain", grain);
    v("chromatic", chromatic);
}

std::string PostProcessVolume::Validate() const {
    if (vignette < 0 || grain < 0 || chromatic < 0) return "vignette, grain, chromatic: must not be negative";
    return {};
}

void PostProcessVolume::OnEnable() {
    module_ = RenderModule::Current();
    if (module_) module_->Add(this);
}
void PostProcessVolume::OnDisable() {
    // Goes to the module joined in OnEnable, whichever is current by now.
    if (module_) module_->Remove(this);
    module_ = nullptr;
}

}  // namespace eng
