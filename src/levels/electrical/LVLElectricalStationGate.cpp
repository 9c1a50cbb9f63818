/*
 * Toggles a gate on a random timer, passing each new state to the animator and playing its sound.
 * Start shows the initial state silently and draws the first wait; Update runs it down and calls
 * ActivateGate, which draws the next.
 */
#include "levels/electrical/LVLElectricalStationGate.h"

#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

namespace {
constexpr const char* kOpenFlag = "Is Gate Open";
}

void LVLElectricalStationGate::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("animator", animator);
    v("timeBtwnGateActivationBounds", timeBtwnGateActivationBounds);
    v("isGateOpen", isGateOpen);
    v("currentTimeBtwnGateActivation", currentTimeBtwnGateActivation);
    v("openSFX", openSFX);
    v("closeSFX", closeSFX);
}

std::string LVLElectricalStationGate::Validate() const {
    const eng::FloatRange& b = timeBtwnGateActivationBounds;
    // Bounds of 0 and 0 pass, and then the gate changes every frame.
    if (b.min < 0 || b.max < b.min)
        return "timeBtwnGateActivationBounds: needs 0 <= min <= max (seconds between two changes)";
    return {};
}

void LVLElectricalStationGate::Start() {
    if (animator) animator->SetBool(kOpenFlag, isGateOpen);
    // Replaces whatever value the content gave this field.
    currentTimeBtwnGateActivation = eng::Random::Range(timeBtwnGateActivationBounds);
}

void LVLElectricalStationGate::Update() {
    if (currentTimeBtwnGateActivation > 0)
        currentTimeBtwnGateActivation -= eng::Time().deltaTime;
    else
        ActivateGate();
}

void LVLElectricalStationGate::ActivateGate() {
    isGateOpen = !isGateOpen;
    if (animator) animator->SetBool(kOpenFlag, isGateOpen);
    // The flag is already flipped here, so it picks the sound of the new state.
    if (eng::AudioSource* sfx = (isGateOpen ? openSFX : closeSFX).Get()) sfx->Play();
    currentTimeBtwnGateActivation = eng::Random::Range(timeBtwnGateActivationBounds);
}

}  // namespace game
