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
    module_.value = RenderModule::Current();
    if (module_.value) module_.value->Add(this);
}
void PostProcessVolume::OnDisable() {
    if (module_.value) module_.value->Remove(this);
    module_.value = nullptr;
}

}  // namespace eng
