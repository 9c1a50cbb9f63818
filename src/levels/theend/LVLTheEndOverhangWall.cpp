/*
 * Fades a wall's sprite when the player enters its trigger area and restores it on leaving. Both
 * trigger callbacks set the alpha through SetAlpha and share hasPlayedSFX, which makes the two
 * sounds alternate.
 */
#include "levels/theend/LVLTheEndOverhangWall.h"

#include "audio/AudioManager.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace game {

namespace {
bool IsPlayer(eng::Collider2D* c) {
    return c && c->gameObject() && c->gameObject()->CompareTag("Player");
}
void Play(const char* sound, eng::Vec2 at) {
    if (auto* am = eng::FindObjectOfType<AudioManager>()) am->Play(sound, at);
}
}  // namespace

void LVLTheEndOverhangWall::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("sr", sr);
    v("transparentOpacity", transparentOpacity);
    v("hasPlayedSFX", hasPlayedSFX);
}

std::string LVLTheEndOverhangWall::Validate() const {
    if (transparentOpacity < 0 || transparentOpacity > 1) return "transparentOpacity: must lie in [0, 1]";
    return {};
}

void LVLTheEndOverhangWall::Awake() {
    // A renderer set in the content wins over the object's own.
    if (!sr) sr = GetComponent<eng::SpriteRenderer>();
}

void LVLTheEndOverhangWall::SetAlpha(float a) {
    if (eng::SpriteRenderer* r = sr.Get()) r->color.a = a;
}

void LVLTheEndOverhangWall::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!IsPlayer(other)) return;
    SetAlpha(transparentOpacity);
    // A second entry without an exit sets the alpha again but stays silent.
    if (!hasPlayedSFX) {
        Play("LVLTheEnd_Overhang_Transparent", position().xy());
        hasPlayedSFX = true;
    }
}

void LVLTheEndOverhangWall::OnTriggerExit2D(eng::Collider2D* other) {
    if (!IsPlayer(other)) return;
    // Full opacity is written as a fixed 1, so an authored alpha below 1 does not come back after
    // the first visit.
    SetAlpha(1);
    if (hasPlayedSFX) {
        Play("LVLTheEnd_Overhang_Opaque", position().xy());
        hasPlayedSFX = false;
    }
}

}  // namespace game
