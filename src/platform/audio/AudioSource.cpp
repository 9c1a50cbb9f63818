/*
 * Keeps the playing state of a sound emitter by counting clip seconds on the unscaled frame clock,
 * and passes plays and stops on to the audio module when the source has one. Stored positions hold
 * for the moment `rt_.since`; the const queries add Pending() on top without writing anything.
 * Play, PlayOneShot and Stop call Advance first, which folds the elapsed time into the positions.
 * Plays are refused unless the source is between OnEnable and OnDisable.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {

namespace {
constexpr size_t kMaxOneShots = 64;  // per source; the oldest goes first
constexpr float kMaxPitch = 3.0f;
}  // namespace

// A clip of length 0 never sounds, even looped. The end is exclusive: 1.5 s into a 2 s clip, an
// advance of 0.5 is already over.
bool AudioSource::Sounding(const Playback& p, double advance) {
    return (p.loop && p.length > 0) || p.pos + advance < p.length;
}

void AudioSource::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v.Enum("outputGroup", outputGroup, AudioGroupNames());
    v("spatial", spatial);
    v("nearDistance", nearDistance);
    v("farDistance", farDistance);
}

// Returns the first problem found, or an empty string. The tests are negated (`!(x >= 0)`) so that
// NaN fails them too.
std::string AudioSource::Validate() const {
    if (!(volume >= 0 && volume <= 1)) return "volume: must lie in [0, 1]";
    if (!(pitch >= 0 && pitch <= kMaxPitch)) return "pitch: must lie in [0, 3]";
    if (!(nearDistance >= 0)) return "nearDistance: must not be negative";
    if (!(farDistance > nearDistance)) return "farDistance: must be greater than nearDistance";
    return {};
}

// std::clamp would let NaN through and spoil every position computed from it.
float AudioSource::ClampedPitch() const {
    return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch);
}

// Uses the pitch noted at `since`, not the current one: 0.5 s at pitch 2 gives 1 clip second. A
// clock that went back counts as 0.
double AudioSource::Pending() const {
    return std::max(0.0, Time().unscaledTime - rt_.since) * double(rt_.sincePitch);
}

void AudioSource::Advance() {
    Runtime& r = rt_;
    // Must be read before `since` and `sincePitch` are overwritten, or the elapsed time would be
    // lost.
    const double adv = Pending();
    r.since = Time().unscaledTime;
    r.sincePitch = ClampedPitch();
    if (adv <= 0) return;
    for (auto& p : r.playbacks) {
        p.pos += adv;
        // Whole rounds drop out: 2.5 s into a 2 s loop becomes 0.5 s.
        if (p.loop && p.length > 0) p.pos = std::fmod(p.pos, p.length);
    }
    std::erase_if(r.playbacks, [](const Playback& p) { return !Sounding(p, 0); });
}

void AudioSource::OnEnable() {
    // Set before the Play below, which refuses a source that is not live.
    rt_.live = true;
    rt_.since = Time().unscaledTime;
    rt_.sincePitch = ClampedPitch();
    World* w = World::Current();
    if (AudioModule* m = w ? w->GetModule<AudioModule>() : nullptr) m->Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Goes before Unregister, so the stop is sent while the source is still registered.
    Stop();
    rt_.live = false;
    if (rt_.module) rt_.module->Unregister(this);
}

void AudioSource::Play(Placement where) {
    if (!rt_.live) {
        Log::Warning("AudioSource: can not play a disabled audio source", this);
        return;
    }
    // The new playback starts at position 0 as of now; without this, time that passed before it
    // began would count towards it.
    Advance();
    auto& list = rt_.playbacks;
    // Keeps at most one main playback; one-shots play on.
    std::erase_if(list, [](const Playback& p) { return p.main; });
    if (!clip) {
        if (rt_.module) rt_.module->SendStopMain(*this);
        return;
    }
    Playback p;
    p.length = double(clip->length());
    p.loop = loop;
    p.main = true;
    p.where = where;
    list.push_back(p);
    rt_.mixed = true;
    // Hands over the stored entry, not the local `p`, because SendPlay takes the playback by
    // non-const reference.
    if (rt_.module) rt_.module->SendPlay(*this, list.back(), *clip, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale, Placement where) {
    if (!rt_.live) {
        Log::Warning("AudioSource: can not play a disabled audio source", this);
        return;
    }
    if (!oneShotClip) {
        Log::Warning("AudioSource: PlayOneShot was called without a clip", this);
        return;
    }
    Advance();
    auto& list = rt_.playbacks;
    // The size includes the main playback, which is never dropped. At 65 entries the first
    // one-shot goes, and the push below makes it 65 again.
    if (list.size() > kMaxOneShots) {
        auto oldest = std::find_if(list.begin(), list.end(), [](const Playback& p) { return !p.main; });
        if (oldest != list.end()) list.erase(oldest);
    }
    Playback p;
    p.length = double(oneShotClip->length());
    p.where = where;
    list.push_back(p);
    rt_.mixed = true;
    if (rt_.module) rt_.module->SendPlay(*this, list.back(), *oneShotClip, volumeScale);
}

void AudioSource::Stop() {
    Advance();
    rt_.playbacks.clear();
    // The device's clock may lag the frame clock: stop what the mixer may still be finishing.
    if (rt_.mixed && rt_.module) rt_.module->SendStop(*this);
    // A second Stop sends nothing until another play sets this again.
    rt_.mixed = false;
}

bool AudioSource::isPlaying() const {
    const double adv = Pending();
    return std::any_of(rt_.playbacks.begin(), rt_.playbacks.end(),
                       [adv](const Playback& p) { return Sounding(p, adv); });
}

float AudioSource::time() const {
    const double adv = Pending();
    for (auto& p : rt_.playbacks) {
        if (!p.main || !Sounding(p, adv)) continue;
        double t = p.pos + adv;
        // Pending time is not folded in here, so it may run past the loop's end and needs the same
        // wrap as in Advance.
        if (p.loop && p.length > 0) t = std::fmod(t, p.length);
        return float(t);
    }
    return 0.0f;
}

int AudioSource::voiceCount() const {
    const double adv = Pending();
    return int(std::count_if(rt_.playbacks.begin(), rt_.playbacks.end(),
                             [adv](const Playback& p) { return Sounding(p, adv); }));
}

}  // namespace eng
