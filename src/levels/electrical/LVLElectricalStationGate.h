#pragma once
// A gate of the electrical station that opens and closes by itself at random intervals. The animator's flag
// "Is Gate Open" carries what the gate does in each state (its look, whether its barrier blocks); this
// behaviour only keeps the time and plays the sound of each change.
//
// Content type "LVLElectricalStationGate": `animator`, `timeBtwnGateActivationBounds` (seconds, drawn anew
// after each change), `isGateOpen` (the state at start), `openSFX`, `closeSFX`.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace game {

class LVLElectricalStationGate : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;
    eng::FloatRange timeBtwnGateActivationBounds{5, 10};
    bool isGateOpen = false;
    float currentTimeBtwnGateActivation = 0;  // seconds left until the next change
    eng::Ref<eng::AudioSource> openSFX;
    eng::Ref<eng::AudioSource> closeSFX;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;
    // Counts down in scaled time; the change comes in the frame after the count has reached 0.
    void Update() override;

    // Toggles the gate, plays the sound of the new state and draws the next interval.
    void ActivateGate();
};

}  // namespace game
