/*
 * Hooks world renderers into the render module on enable and out of it on disable, and exposes
 * their sorting fields.
 */
#include "platform/render/Renderer2D.h"

#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/render/RenderModule.h"

namespace eng {

void Renderer2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v.Enum("sortingLayer", sortingLayer, SortingLayerNames());
    v("sortingOrder", sortingOrder);
}

void Renderer2D::OnEnable() {
    if (auto* m = RenderModule::Current()) m->Add(this);
}

void Renderer2D::OnDisable() {
    // The stored module_ is used because Current() may by now be null or another world's module.
    if (module_) module_->Remove(this);
}

}  // namespace eng
