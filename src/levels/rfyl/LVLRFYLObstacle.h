#pragma once
// A loose obstacle of the obstacle run (template tagged "Pushable Obstacle", beside a sprite renderer and a
// solid collider on a dynamic body). The player and everything else only push it. The first solid contact
// with a monster (an object with MonsterMovement) breaks it: its breaking sound detaches and plays to its
// end, the sprite's "_SpriteTint" alpha follows tintCurve(t) / duration, then destroyParticles burst where it
// stood and the obstacle is gone; later contacts are ignored. Touching the exit door (or a part of it)
// removes it at once, so that the door stays free.
//
// Content type "LVLRFYLObstacle": `tintCurve` (its last key's time is the breaking time),
// `sequenceTriggered`, `tintColor` ((1, 1, 1, 0): r, g, b of the tint), `destroyParticles` (template),
// `destroySFX` (a SeparatedSFX on a child).
#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"

namespace eng {
class Material;
}

namespace game {

class SeparatedSFX;

class LVLRFYLObstacle : public eng::Behaviour {
public:
    eng::Material* spriteRendererMat = nullptr;  // the sprite renderer's own instance, taken at creation
    eng::Curve tintCurve;
    bool sequenceTriggered = false;
    eng::Color tintColor{1, 1, 1, 0};
    eng::Ref<eng::SceneObject> destroyParticles;
    eng::Ref<SeparatedSFX> destroySFX;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    // The breaking: first pass at once, then one step per frame.
    eng::Task DestroyObstacle();
};

}  // namespace game
