/*
 * Handles the fade parameter and the low-pass cut-offs separately. Awake silences the fade, then
 * Start either records or restores the cut-offs and launches the coroutine that raises the volume.
 * The flag in the process-wide RunValues chooses between recording and restoring, so the first
 * Start has to read the cut-offs before anything else changes them.
 */
#include "audio/AudioDataResetter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"

namespace game {

AudioDataResetter::RunValues& AudioDataResetter::Run() {
    return eng::ProcessState::Part<RunValues>();
}

namespace {
const std::string kFadeIn = "Fade In Volume";
}  // namespace

void AudioDataResetter::Fields(eng::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("mainMixer", mainMixer);
    v("audioFadeInCurve", audioFadeInCurve);
}

float AudioDataResetter::FadeDecibels(float curveValue) {
    const float v = std::clamp(curveValue, 0.0f, 1.0f);
    // The 0.0001 offset keeps the logarithm finite at 0, where the result is -80; 0.5 gives 20 *
    // log10(0.50005), about -6 dB.
    return 20.0f * std::log10(0.0001f + 0.9999f * v);
}

void AudioDataResetter::Awake() {
    Mixer().SetFloat(kFadeIn, -99999.0f);
}

void AudioDataResetter::Start() {
    Run().startingLowpassFrequencies.resize(lowpassParams.size());
    for (size_t i = 0; i < lowpassParams.size(); ++i) {
        if (Run().lowpassFrequenciesAssigned)
            Mixer().SetFloat(lowpassParams[i], Run().startingLowpassFrequencies[i]);
        else
            Mixer().GetFloat(lowpassParams[i], Run().startingLowpassFrequencies[i]);
    }
    // Set after the loop, so one pass either reads all the cut-offs or writes them all.
    Run().lowpassFrequenciesAssigned = true;
    StartCoroutine(AudioFadeIn());
}

eng::Task AudioDataResetter::AudioFadeIn() {
    float t = 0;
    while (true) {
        // A curve of zero duration ends here on the first pass, at full level without a fade.
        if (t >= audioFadeInCurve.Duration()) {
            Mixer().SetFloat(kFadeIn, 0.0f);
            co_return;
        }
        t += eng::Time().deltaTime;
        Mixer().SetFloat(kFadeIn, FadeDecibels(audioFadeInCurve.Evaluate(t)));
        co_await eng::NextFrame();
    }
}

}  // namespace game
