/*
 * Holds a sprite's drawing settings and picks the material and size it is drawn with.
 */
#include "platform/render/SpriteRenderer.h"

namespace eng {

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("material", sharedMaterial);
    v("size", size);
    v("ySort", ySort);
}

bool SpriteRenderer::Foldable(const Behaviour& source) const {
    const auto* s = dynamic_cast<const SpriteRenderer*>(&source);
    return s && !instance_ && sprite == s->sprite && color == s->color && flipX == s->flipX &&
           flipY == s->flipY && sharedMaterial == s->sharedMaterial && size == s->size && ySort == s->ySort &&
           sortingLayer == s->sortingLayer && sortingOrder == s->sortingOrder;
}

// Once made, the instance replaces the shared material in activeMaterial() and makes Foldable()
// false; later changes to the shared material's colours do not reach it.
Material* SpriteRenderer::material() {
    if (!instance_) {
        instance_ = std::make_unique<Material>();
        if (sharedMaterial) {
            instance_->colors = sharedMaterial->colors;
            instance_->path = sharedMaterial->path + " (Instance)";
        }
    }
    return instance_.get();
}

Vec2 SpriteRenderer::DrawSize() const {
    // One non-zero component is enough to override the sprite's size: (2, 0) is returned as it
    // stands.
    if (size.x != 0 || size.y != 0) return size;
    return sprite ? sprite->WorldSize() : Vec2{};
}

}  // namespace eng
