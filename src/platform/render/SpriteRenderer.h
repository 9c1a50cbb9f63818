#pragma once
// Draws a sprite at its object's transform (position, z rotation, scale), optionally flipped, multiplied by
// `color`, with the material's "_SpriteTint" blended over it by the tint's alpha.
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Renderer2D {
public:
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    Material* sharedMaterial = nullptr;  // the shared material from content (field "material")
    Vec2 size{0, 0};                     // world size; (0, 0) = the sprite's own
    bool ySort = false;

    SpriteRenderer() : Renderer2D(Kind::Sprite) {}
    void Fields(FieldVisitor& v) override;
    bool UsesYSort() const override { return ySort; }

    // This renderer's own material: a copy of the shared one made on first call (an empty one when there is
    // none), so that changing it touches no other renderer.
    Material* material();
    // The material drawn with: the instance if one was made, else the shared one (may be null).
    const Material* activeMaterial() const { return instance_ ? instance_.get() : sharedMaterial; }
    // The size drawn in world units before the transform's scale.
    Vec2 DrawSize() const;

    // Folding: foldable while it is as its template made it (no material of its own).
    bool Foldable(const Behaviour& source) const override;

private:
    std::unique_ptr<Material> instance_;
};

}  // namespace eng
