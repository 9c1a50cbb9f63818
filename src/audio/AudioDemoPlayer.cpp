/*
 * Runs two independent activities from Start on: Update sweeps the low-pass cut-offs every frame,
 * while the PlayAll coroutine walks the catalogue round after round. They share no state, so the
 * sweep goes on even when PlayAll has ended for want of a catalogue.
 */
#include "audio/AudioDemoPlayer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioDataResetter.h"
#include "audio/AudioManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

void AudioDemoPlayer::Fields(eng::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("startDelay", startDelay);
    v("gap", gap);
    v("stepInterval", stepInterval);
    v("lowpassCurve", lowpassCurve);
}

std::string AudioDemoPlayer::Validate() const {
    // The negated comparison also rejects NaN, which a plain "less than 0" test would let through.
    if (!(startDelay >= 0)) return "startDelay: must not be negative";
    if (!(gap >= 0)) return "gap: must not be negative";
    if (!(stepInterval > 0)) return "stepInterval: must be above 0";
    return {};
}

void AudioDemoPlayer::Start() {
    startedAt_ = eng::Time().time;
    StartCoroutine(PlayAll());
}

void AudioDemoPlayer::Update() {
    const float length = lowpassCurve.Duration();
    // A zero length must not reach the fmod below, which would return NaN.
    if (lowpassCurve.Empty() || length <= 0) return;
    // Wraps the time since Start into the curve: with a 4 s curve, 9.5 s after the start reads the
    // curve at 1.5 s. The subtraction stays in double, and only the small remainder is narrowed to
    // float.
    const float t = float(std::fmod(eng::Time().time - startedAt_, double(length)));
    const float hz = lowpassCurve.Evaluate(t);
    for (auto& name : AudioDataResetter::lowpassParams) eng::AudioMixer::Main().SetFloat(name, hz);
}

eng::Task AudioDemoPlayer::PlayAll() {
    co_await eng::WaitForSeconds(startDelay);
    eng::Ref<AudioManager> catalogue = eng::FindObjectOfType<AudioManager>();
    if (!catalogue || catalogue->sounds.empty()) {
        eng::Log::Warning("AudioDemo: the scene holds no AudioManager with sounds", this);
        co_return;
    }
    for (int round = 1;; ++round) {
        for (size_t i = 0; catalogue && i < catalogue->sounds.size(); ++i) {
            const Sound& s = catalogue->sounds[i];
            eng::Log::Info("AudioDemo: " + s.name, this);
            if (s.clips.size() > 1) {
                // At the default interval the one-shots start at 0, 0.35 and 0.7 s, and the loop
                // is left at about 1.05 s.
                for (int step = 0; step < 3; ++step) {
                    catalogue->PlayOneShot(s.name);
                    co_await eng::WaitForSeconds(stepInterval);
                }
            } else {
                catalogue->Play(s.name);
            }
            // The catalogue is tested before the sources because s refers into its list and
            // disappears with it.
            co_await eng::WaitUntil([&s, catalogue] {
                return !catalogue || std::none_of(s.sources.begin(), s.sources.end(),
                                                  [](const eng::Ref<eng::AudioSource>& src) {
                                                      return src && src->isPlaying();
                                                  });
            });
            co_await eng::WaitForSeconds(gap);
        }
        // The inner loop also stops when the catalogue is gone; this tells that case from a
        // finished round.
        if (!catalogue) co_return;
        eng::Log::Info("AudioDemo: round " + std::to_string(round) + " done", this);
    }
}

}  // namespace game
