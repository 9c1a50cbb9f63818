/*
 * Maps parameter names through a small table to slots in one parameter set shared by the whole
 * process. SetFloat clamps the value and raises a version number when the stored value really
 * changes, so a reader can compare versions instead of values. The decibel conversions and the
 * offline render call need no mixer instance.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"

namespace eng {

namespace {
// Either field names a member of MixerParams, or it is null and index picks the entry of cutoffHz.
struct Exposed {
    const char* name;
    float MixerParams::*field;
    int index;  // into cutoffHz, or -1
    float min, max;
};

struct MixerState {
    MixerParams params;
    // Starts above the 0 that an audio module holds as its last sent version, so a new module
    // sends the parameters at its first sync.
    uint32_t version = 1;
    // A new version, so that a mixer that copied the old parameters takes these.
    void Reset() {
        params = MixerParams{};
        ++version;
    }
};
MixerState& State() {
    return ProcessState::Part<MixerState>();
}

const Exposed kExposed[] = {
    {"Master Volume", &MixerParams::masterDb, -1, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels},
    {"Fade In Volume", &MixerParams::fadeInDb, -1, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels},
    {"Ambience Lowpass Cutoff Frequency", nullptr, 0, 10.0f, AudioMixer::kOpenCutoff},
    {"Entities Lowpass Cutoff Frequency", nullptr, 1, 10.0f, AudioMixer::kOpenCutoff},
    {"SFX Lowpass Cutoff Frequency", nullptr, 2, 10.0f, AudioMixer::kOpenCutoff},
};

const Exposed* FindExposed(const std::string& name) {
    for (auto& e : kExposed)
        if (name == e.name) return &e;
    return nullptr;
}
float& ParamSlot(MixerParams& p, const Exposed& e) {
    return e.field ? p.*(e.field) : p.cutoffHz[e.index];
}
}  // namespace

AudioMixer& AudioMixer::Main() {
    // Never destroyed: behaviours may hold it until the very end of the process.
    static AudioMixer* m = new AudioMixer();
    return *m;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    const Exposed* e = FindExposed(name);
    if (!e) {
        Log::Warning("AudioMixer: no exposed parameter named \"" + name + "\"");
        return false;
    }
    // clamp would let NaN through, and as NaN differs from itself each call would raise the
    // version. The minimum means silence for a volume and 10 Hz for a filter.
    if (std::isnan(value)) value = e->min;
    float v = std::clamp(value, e->min, e->max);
    float& slot = ParamSlot(State().params, *e);
    // Compared after clamping: 30 dB is stored as 20, and asking for 25 next changes nothing.
    if (slot != v) {
        slot = v;
        ++State().version;
    }
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    const Exposed* e = FindExposed(name);
    if (!e) return false;
    value = ParamSlot(State().params, *e);
    return true;
}

const std::vector<std::string>& AudioMixer::ExposedParameters() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> r;
        for (auto& e : kExposed) r.emplace_back(e.name);
        return r;
    }();
    return names;
}

float AudioMixer::DecibelsToGain(float db) {
    // Written as a negation so that NaN gives silence too. Above the floor, -20 dB gives 0.1 and
    // 20 dB gives 10.
    if (!(db > kMinDecibels)) return 0.0f;
    return float(std::pow(10.0, double(db) / 20.0));
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 0)) return kMinDecibels;
    // Tiny gains stop at the floor: 0.00001 would be -100 dB and gives -80.
    return std::max(kMinDecibels, float(20.0 * std::log10(double(gain))));
}

void AudioMixer::ResetParameters() {
    State().Reset();
}

const MixerParams& AudioMixer::Params() {
    return State().params;
}
uint32_t AudioMixer::Version() {
    return State().version;
}

std::vector<float> AudioMixer::RenderForTest(int frames) {
    World* w = World::Current();
    AudioModule* m = w ? w->GetModule<AudioModule>() : nullptr;
    return m ? m->RenderForTest(frames) : std::vector<float>{};
}

}  // namespace eng
