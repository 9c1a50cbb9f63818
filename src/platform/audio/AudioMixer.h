#pragma once
// The mixer's exposed parameters, set and read by name on the game thread:
//   "Master Volume", "Fade In Volume"      decibels, both applied to the Master group, clamped to [-80, 20];
//                                          -80 dB is the floor and means silence (gain 0)
//   "Ambience Lowpass Cutoff Frequency",   hertz, the low-pass filter of each group, clamped to [10, 22000];
//   "Entities Lowpass Cutoff Frequency",   22000 leaves the group open
//   "SFX Lowpass Cutoff Frequency"
// There is one mixer in the engine; its values live for the whole process, across scene loads. Every
// AudioMixer asset (content may name one inline as {"type": "AudioMixer"}) addresses that one mixer, so
// behaviours may hold it as a field. The audio module hands changes to the audio thread at the end of each
// frame; the new values are reached within a few milliseconds (the filters glide to avoid zipper noise).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace eng {

struct MixerParams {
    float masterDb = 0;
    float fadeInDb = 0;
    float cutoffHz[3] = {22000, 22000, 22000};  // Ambience, Entities, SFX
};

class AudioMixer : public Asset {
public:
    static AudioMixer& Main();

    // False (and a warning) for a name the mixer does not expose.
    bool SetFloat(const std::string& name, float value);
    // False when the name is not exposed; `value` is left as it was.
    bool GetFloat(const std::string& name, float& value) const;
    static const std::vector<std::string>& ExposedParameters();

    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;
    static constexpr float kOpenCutoff = 22000.0f;
    // Linear gain of a level in decibels; 0 at or below the floor.
    static float DecibelsToGain(float db);
    // Decibels of a linear gain; the floor for 0 or less.
    static float GainToDecibels(float gain);

    // Back to 0 dB and open filters (tests; a new run).
    static void ResetParameters();
    static const MixerParams& Params();
    // Bumped by every change, so the audio module only hands over what moved.
    static uint32_t Version();

    // Renders `frames` stereo frames (interleaved float) through the current world's audio module when it was
    // made for offline rendering (AudioModule::CreateOffline); empty otherwise. The same mixing code as the
    // device's callback.
    static std::vector<float> RenderForTest(int frames);
};

}  // namespace eng
