#pragma once
// Almond Water: picked up, it boosts the player's speed along `speedMultiplierCurve` (the player's
// speed-curve task, run by this item), plays the drinking sound, its particles and a screen shake, and hides
// at once; its object goes (last key time + 0.5) seconds later, after the boost has given the player its base
// speed back. While it waits its hum fades in along `audioFadeInCurve`, as a factor of the volume the content
// gave it.
//
// Content type "ItemAlmondWater", on the item template's root with a SpriteRenderer, a trigger collider, an
// AudioSource (the hum) and a Light2D: `speedMultiplierCurve`, `particles` (template, cloned at the item
// turned -90 degrees about x), `audioFadeInCurve`, `screenShakeIntensity` (1.5), `screenShakeTime` (seconds,
// 0.5).
#include "items/ItemInLevel.h"
#include "platform/core/Curve.h"

namespace eng {
class AudioSource;
}

namespace game {

class ItemAlmondWater : public ItemInLevel {
public:
    static constexpr float kDestroyAfterBoost = 0.5f;  // seconds past the curve's last key

    eng::Curve speedMultiplierCurve;
    bool itemUsed = false;
    eng::Ref<eng::SceneObject> particles;
    eng::Curve audioFadeInCurve;
    float startingAudioLevel = 0;  // read from the audio source at creation
    float screenShakeIntensity = 1.5f;
    float screenShakeTime = 0.5f;
    float t = 0;  // elapsed time of the hum's fade-in

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;

    void EquipItem(eng::SceneObject* player) override;
    void PlayGFX();
    // Hides and silences the item and schedules its removal; the boost it runs goes on.
    void DisableItem();
    eng::Task AudioFadeIn();

private:
    eng::Ref<eng::AudioSource> audio_;
};

}  // namespace game
