/*
 * Reacts to the first decisive contact of an obstacle: a monster starts the DestroyObstacle
 * coroutine, an exit door destroys the object directly. The coroutine tints the material that
 * Awake fetched, frame by frame, and destroys the object last. sequenceTriggered links the two
 * paths.
 */
#include "levels/rfyl/LVLRFYLObstacle.h"

#include "audio/SeparatedSFX.h"
#include "flow/ExitDoor.h"
#include "monsters/MonsterMovement.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void LVLRFYLObstacle::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("tintCurve", tintCurve);
    v("sequenceTriggered", sequenceTriggered);
    v("tintColor", tintColor);
    v("destroyParticles", destroyParticles);
    v("destroySFX", destroySFX);
}

void LVLRFYLObstacle::Awake() {
    auto* sr = GetComponent<eng::SpriteRenderer>();
    spriteRendererMat = sr ? sr->material() : nullptr;
}

void LVLRFYLObstacle::OnCollisionEnter2D(const eng::Collision2D& collision) {
    // Once breaking has begun, a door contact is ignored too, so the fade runs to its end.
    if (sequenceTriggered || !collision.gameObject) return;
    eng::SceneObject* other = collision.gameObject;
    if (other->GetComponent<MonsterMovement>()) {
        StartCoroutine(DestroyObstacle());
    } else if (other->GetComponentInParent<ExitDoor>(true)) {
        eng::Destroy(gameObject());
    }
}

eng::Task LVLRFYLObstacle::DestroyObstacle() {
    // Set before the first co_await, so another contact during the fade cannot start a second
    // coroutine.
    sequenceTriggered = true;
    if (destroySFX) destroySFX->Play();
    const float duration = tintCurve.Duration();
    float t = 0;
    // A curve of zero duration skips the loop, which also avoids dividing by zero below; the
    // particles then appear at once.
    while (t < duration) {
        t += eng::Time().deltaTime;
        // Divided by the duration, not evaluated at normalised time: a curve to 1 over 0.5 s drives alpha
        // to 2.
        const float a = tintCurve.Evaluate(t) / duration;
        tintColor.a = a;
        if (eng::Material* m = spriteRendererMat)
            m->SetColor("_SpriteTint", {tintColor.r, tintColor.g, tintColor.b, a});
        co_await eng::NextFrame();
    }
    if (destroyParticles) eng::Instantiate(destroyParticles.Get(), gameObject()->position(), {-90, 0, 0});
    eng::Destroy(gameObject());
}

}  // namespace game
