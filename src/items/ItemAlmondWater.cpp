/*
 * Fades in the hum of a waiting item and, on pick-up, boosts the player, plays the effects and
 * switches the item off. Awake notes the source's volume before Start launches the fade that
 * scales it. EquipItem starts the boost as a coroutine of this object, so the object has to
 * outlive it: DisableItem turns its parts off and delays the destruction.
 */
#include "items/ItemAlmondWater.h"

#include "audio/AudioManager.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CameraShake.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;

void ItemAlmondWater::Fields(FieldVisitor& v) {
    ItemInLevel::Fields(v);
    v("speedMultiplierCurve", speedMultiplierCurve);
    v("itemUsed", itemUsed);
    v("particles", particles);
    v("audioFadeInCurve", audioFadeInCurve);
    v("screenShakeIntensity", screenShakeIntensity);
    v("screenShakeTime", screenShakeTime);
}

std::string ItemAlmondWater::Validate() const {
    if (screenShakeTime < 0) return "screenShakeTime: must not be negative";
    return {};
}

void ItemAlmondWater::Awake() {
    audio_ = GetComponent<AudioSource>();
    if (audio_) startingAudioLevel = audio_->volume;  // before the fade-in changes it
}

void ItemAlmondWater::Start() {
    StartCoroutine(AudioFadeIn());
}

Task ItemAlmondWater::AudioFadeIn() {
    t = 0;
    for (;;) {
        if (t >= audioFadeInCurve.Duration()) {
            // Ends on the exact starting volume, whatever the curve's last key gives. Before that
            // the curve is a factor: 0.5 on a starting volume of 0.8 plays at 0.4.
            if (AudioSource* a = audio_.Get()) a->volume = startingAudioLevel;
            co_return;
        }
        t += Time().deltaTime;
        // Goes on after a pick-up: the source is off by then, so nothing is heard.
        if (AudioSource* a = audio_.Get()) a->volume = audioFadeInCurve.Evaluate(t) * startingAudioLevel;
        co_await NextFrame();
    }
}

void ItemAlmondWater::EquipItem(SceneObject* player) {
    // One item gives one boost, however often the trigger fires before the object is destroyed.
    if (itemUsed || !player) return;
    auto* pm = player->GetComponent<PlayerMovement>();
    // The object passed in may be a child of the one that carries the movement. If neither has it,
    // the item is still used up, without a boost.
    if (!pm) pm = player->GetComponentInParent<PlayerMovement>();
    if (pm) StartCoroutine(pm->ChangeSpeedWithCurveCoroutine(speedMultiplierCurve));
    RunReport::Get().AddSceneCount("itemsUsed");
    PlayGFX();
    DisableItem();
}

void ItemAlmondWater::PlayGFX() {
    if (particles) World::Current()->Instantiate(particles.Get(), position(), {-90, 0, 0}, nullptr);
    if (auto* am = FindObjectOfType<AudioManager>()) am->Play("Item_AlmondWater_Drink");
    if (auto* shake = FindObjectOfType<CameraShake>())
        shake->ShakeCamera(screenShakeIntensity, screenShakeTime);
}

void ItemAlmondWater::DisableItem() {
    itemUsed = true;
    SceneObject* go = gameObject();
    // Only the children are deactivated as objects; the item's own object stays active because it
    // runs the boost.
    for (size_t i = 0; i < go->ChildCount(); ++i) go->GetChild(i)->SetActive(false);
    if (auto* l = GetComponent<Light2D>()) l->SetEnabled(false);
    if (AudioSource* a = audio_.Get()) a->SetEnabled(false);
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
    for (Collider2D* c : go->GetComponents<Collider2D>()) c->SetEnabled(false);
    // A curve lasting 5 seconds puts the removal at 5.5.
    Destroy(go, speedMultiplierCurve.Duration() + kDestroyAfterBoost);
}

}  // namespace game
