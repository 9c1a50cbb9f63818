#pragma once
// A wall drawn in front of the player (a bookshelf seen from above): while the player stands in the trigger
// area behind it, its sprite turns see-through. The see-through sound plays once per fade, and the opaque
// sound only after a see-through one.
//
// Content type "LVLTheEndOverhangWall" on a wall object with a SpriteRenderer and a trigger area behind it:
// `transparentOpacity` (the sprite's alpha while see-through, default 0.1).
#include "platform/core/Behaviour.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

class LVLTheEndOverhangWall : public eng::Behaviour {
public:
    eng::Ref<eng::SpriteRenderer> sr;  // own, found at creation
    float transparentOpacity = 0.1f;
    bool hasPlayedSFX = false;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

private:
    void SetAlpha(float a);
};

}  // namespace game
