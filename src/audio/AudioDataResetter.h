#pragma once
// Puts the mixer back in order at each level start: silent at creation, the three low-pass cut-offs back at
// the values the first level of the run started with, then a fade-in along audioFadeInCurve.
// The recorded cut-offs are process-wide, for the exit door's muffling too.
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"

namespace game {

class AudioDataResetter : public eng::Behaviour {
public:
    eng::AudioMixer* mainMixer = &eng::AudioMixer::Main();
    // Names of the low-pass cut-off parameters.
    static inline const std::vector<std::string> lowpassParams = {
        "Ambience Lowpass Cutoff Frequency",
        "Entities Lowpass Cutoff Frequency",
        "SFX Lowpass Cutoff Frequency",
    };
    // Process-wide (eng::ProcessState): the cut-offs' values at the first level start.
    struct RunValues {
        std::vector<float> startingLowpassFrequencies;
        bool lowpassFrequenciesAssigned = false;
    };
    static RunValues& Run();
    eng::Curve audioFadeInCurve;  // 0 silent .. 1 full, over time; its last key ends the fade

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    eng::Task AudioFadeIn();

    // Level of a curve value in decibels: 0 gives -80 dB (the mixer's floor), 1 gives 0 dB.
    static float FadeDecibels(float curveValue);

private:
    eng::AudioMixer& Mixer() const { return mainMixer ? *mainMixer : eng::AudioMixer::Main(); }
};

}  // namespace game
