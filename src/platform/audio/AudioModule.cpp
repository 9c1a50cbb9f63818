/*
 * Turns the state of sources, listeners and mixer parameters into commands for a MixerCore. Plays
 * and stops append to a pending list as they happen; at the end of a frame Sync adds what has
 * changed since it was last sent, and Flush hands the list to the core. The output mode decides
 * who then renders: the device's callback, Flush itself by the frame clock, a test on request, or
 * nobody. Sources and listeners hold a pointer back to the module, which is cleared when either
 * side goes.
 */
#include "platform/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/RunReport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerCore.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace eng {

namespace {
constexpr double kMaxQueuedSeconds = 30;
// Place gains that moved less than this are not sent again (about 0.01 dB at full volume).
constexpr float kPlaceEpsilon = 1e-3f;
}  // namespace

struct AudioModule::Impl {
    MixerCore core;
    std::unique_ptr<AudioDevice> device;  // after `core`: closed (callback joined) before the core goes
    std::vector<MixerCommand> pending;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    // Starts at 1 because a channel of 0 marks a source that has not been given one.
    uint32_t nextChannel = 1;
    uint32_t nextVoice = 1;
    uint32_t sentMixerVersion = 0;
    // Fraction of a sample frame left over from earlier game frames, used in queued mode.
    double queueCarry = 0;
    std::vector<float> queueBuffer;
};

AudioModule::AudioModule(Output output) : output_(output), impl_(std::make_unique<Impl>()) {}

AudioModule::~AudioModule() {
    // Lets sound already queued play out, with a second to spare as the upper limit of the wait.
    if (output_ == Output::Queued && impl_->device)
        impl_->device->Drain(impl_->device->QueuedSeconds() + 1.0);
    // Sources and listeners may outlive the module. With the pointers cleared, a listener disabled
    // later does not call into a destroyed module.
    for (AudioSource* s : impl_->sources) {
        s->rt_.module = nullptr;
        s->rt_.index = -1;
    }
    for (AudioListener* l : impl_->listeners) l->module_ = nullptr;
}

std::unique_ptr<AudioModule> AudioModule::Create(const EngineConfig& config) {
    if (!config.audio) return std::unique_ptr<AudioModule>(new AudioModule(Output::None));
    // On the wall clock the callback can render at the device's own pace. Otherwise game time may
    // run faster or slower than real time, so the sound is mixed from frame times and queued.
    const bool pull = Time().UsesWallClock();
    std::unique_ptr<AudioModule> m(new AudioModule(pull ? Output::Device : Output::Queued));
    std::string error;
    m->impl_->device = AudioDevice::Open(pull ? &m->impl_->core : nullptr, error);
    if (!m->impl_->device) {
        static bool warned = false;  // once per process, however often worlds are made
        if (!warned) {
            warned = true;
            Log::Warning("Audio: no audio device could be opened (" + error + "); the game runs silent");
        }
        // The module stays usable without a device: sources still register and Sync still handles
        // their positions, but no commands are collected.
        m->output_ = Output::None;
        return m;
    }
    Log::Info("Audio: playing through the \"" + m->impl_->device->DriverName() + "\" driver" +
              (pull ? "" : ", mixed by the frame clock"));
    return m;
}

std::unique_ptr<AudioModule> AudioModule::CreateOffline() {
    return std::unique_ptr<AudioModule>(new AudioModule(Output::Offline));
}

void AudioModule::Register(AudioSource* s) {
    auto& r = s->rt_;
    // A second registration would put the source into the list twice.
    if (r.module == this) return;
    r.module = this;
    // A source that already has a channel number keeps it when it registers again.
    if (r.channel == 0) r.channel = impl_->nextChannel++;
    r.index = int(impl_->sources.size());
    impl_->sources.push_back(s);
}

void AudioModule::Unregister(AudioSource* s) {
    auto& r = s->rt_;
    if (r.module != this) return;
    auto& list = impl_->sources;
    if (r.index >= 0 && size_t(r.index) < list.size() && list[size_t(r.index)] == s) {
        // The last source takes the freed place, so removal needs no shifting: taking b out of a,
        // b, c, d leaves a, d, c, and d gets index 1. When the source is itself the last, it is
        // assigned to itself and popped, which is why its own index is reset only afterwards.
        list[size_t(r.index)] = list.back();
        list[size_t(r.index)]->rt_.index = r.index;
        list.pop_back();
    }
    r.module = nullptr;
    r.index = -1;
}

void AudioModule::AddListener(AudioListener* l) {
    if (l->module_ == this) return;
    l->module_ = this;
    impl_->listeners.push_back(l);
}

void AudioModule::RemoveListener(AudioListener* l) {
    if (l->module_ != this) return;
    // Unlike the sources, listeners keep their order, because the first enabled one is the one
    // that hears.
    std::erase(impl_->listeners, l);
    l->module_ = nullptr;
}

// Leaves out untouched when it returns false, so callers must check the result before using the
// position.
bool AudioModule::ListenerPosition(Vec2& out) const {
    for (AudioListener* l : impl_->listeners)
        if (l->isActiveAndEnabled()) {
            out = l->position().xy();
            return true;
        }
    if (Camera* c = Camera::main()) {
        out = c->position().xy();
        return true;
    }
    return false;
}

// A source that is not spatial, a scene without a listener and a sound placed on the listener all
// get the default gains. A Point placement stays where it was set, while the remaining case
// follows the source's current position.
SpatialGains AudioModule::PlaceGains(const AudioSource& s, const AudioSource::Playback& p, bool hasListener,
                                     Vec2 listener) const {
    if (!s.spatial || !hasListener || p.where.kind == Placement::Kind::Listener) return {};
    const Vec2 at = p.where.kind == Placement::Kind::Point ? p.where.point : s.position().xy();
    return spatial::Gains(listener, at, s.nearDistance, s.farDistance);
}

void AudioModule::SendPlay(AudioSource& s, AudioSource::Playback& p, const AudioClip& clip,
                           float volumeScale) {
    Vec2 listener;
    // The listener is looked up only for spatial sources, as PlaceGains ignores it for the others.
    const bool hasListener = s.spatial && ListenerPosition(listener);
    const SpatialGains g = PlaceGains(s, p, hasListener, listener);
    if (s.spatial) {
        auto& report = RunReport::Get();
        report.AddSceneCount("placedPlays");
        if (g.Silent()) report.AddSceneCount("placedPlaysOutOfRange");
    }
    // The report's counts come before this return, so a run without sound output still counts its
    // placed plays.
    if (output_ == Output::None) return;
    auto& r = s.rt_;
    MixerCommand c;
    c.kind = p.main ? MixerCommand::Kind::Play : MixerCommand::Kind::PlayOneShot;
    c.channel = r.channel;
    // The number is kept in the playback as well, so that later Place commands can name this very
    // voice.
    c.voice = p.voice = impl_->nextVoice++;
    c.left = p.sentLeft = g.left;
    c.right = p.sentRight = g.right;
    c.clip = clip.data();
    c.volume = std::clamp(s.volume, 0.0f, 1.0f);
    c.pitch = s.ClampedPitch();
    c.volumeScale = volumeScale;
    c.group = uint8_t(s.outputGroup);
    c.loop = s.loop;
    // Remembers what the play command carried, so the next Sync sends an Update only if something
    // has changed since.
    r.sentVolume = c.volume;
    r.sentPitch = c.pitch;
    r.sentGroup = int(s.outputGroup);
    r.sentLoop = s.loop;
    impl_->pending.push_back(std::move(c));
}

void AudioModule::SendStop(const AudioSource& s) {
    if (output_ == Output::None) return;
    MixerCommand c;
    c.kind = MixerCommand::Kind::Stop;
    c.channel = s.rt_.channel;
    impl_->pending.push_back(std::move(c));
}

void AudioModule::SendStopMain(const AudioSource& s) {
    if (output_ == Output::None) return;
    MixerCommand c;  // a restart with nothing to play
    c.kind = MixerCommand::Kind::Play;
    c.channel = s.rt_.channel;
    impl_->pending.push_back(std::move(c));
}

void AudioModule::Sync() {
    Vec2 listener;
    const bool hasListener = ListenerPosition(listener);
    for (AudioSource* s : impl_->sources) {
        auto& r = s->rt_;
        // Positions are read against the clock (AudioSource::Pending), so they are brought up to it only when
        // the pitch or the loop flag changes, for the new value to count from this frame on: a level's many
        // steady hums then cost next to nothing.
        bool loopChanged = false;
        // Only the main playback follows the source's loop flag; one-shots are left out.
        for (const auto& p : r.playbacks) loopChanged = loopChanged || (p.main && p.loop != s->loop);
        if (loopChanged || s->ClampedPitch() != r.sincePitch) {
            // Must come before the flags are copied below, so that the time up to now is counted
            // under the old flag.
            s->Advance();
            for (auto& p : r.playbacks)
                if (p.main) p.loop = s->loop;
        }
        // The positions above are handled in each mode; what follows only produces commands, which
        // nobody would take here.
        if (!r.mixed || output_ == Output::None) continue;
        for (auto& p : r.playbacks) {
            // Worked out again for each playback, since the source or the listener may have moved.
            const SpatialGains g = PlaceGains(*s, p, hasListener, listener);
            // Into and out of hearing always goes through, however small the step.
            const bool silenceChanged = g.Silent() != (p.sentLeft <= 0 && p.sentRight <= 0);
            // The comparison is with the gains last sent, not with the last frame's. A step from
            // 0.5 to 0.5004 is held back, but a slow drift adds up and goes out once it reaches
            // 0.001 on either side.
            if (!silenceChanged && std::abs(g.left - p.sentLeft) < kPlaceEpsilon &&
                std::abs(g.right - p.sentRight) < kPlaceEpsilon)
                continue;
            MixerCommand c;
            c.kind = MixerCommand::Kind::Place;
            c.channel = r.channel;
            c.voice = p.voice;
            c.left = p.sentLeft = g.left;
            c.right = p.sentRight = g.right;
            impl_->pending.push_back(std::move(c));
        }
        const float vol = std::clamp(s->volume, 0.0f, 1.0f), pitch = s->ClampedPitch();
        const int group = int(s->outputGroup);
        // Volumes are compared after clamping, so going from 1.5 to 1.2 sends nothing. If one
        // value differs, the command carries all four.
        if (vol == r.sentVolume && pitch == r.sentPitch && group == r.sentGroup && s->loop == r.sentLoop)
            continue;
        MixerCommand c;
        c.kind = MixerCommand::Kind::Update;
        c.channel = r.channel;
        c.volume = vol;
        c.pitch = pitch;
        c.group = uint8_t(group);
        c.loop = s->loop;
        r.sentVolume = vol;
        r.sentPitch = pitch;
        r.sentGroup = group;
        r.sentLoop = s->loop;
        impl_->pending.push_back(std::move(c));
    }
    // However many parameters were set during the frame, one command carries the whole set.
    if (output_ != Output::None && AudioMixer::Version() != impl_->sentMixerVersion) {
        impl_->sentMixerVersion = AudioMixer::Version();
        MixerCommand c;
        c.kind = MixerCommand::Kind::Params;
        c.params = AudioMixer::Params();
        impl_->pending.push_back(std::move(c));
    }
}

void AudioModule::Flush() {
    auto& m = *impl_;
    switch (output_) {
        case Output::None:
            m.pending.clear();
            return;
        case Output::Device:
        case Output::Offline:
            m.core.Submit(m.pending);
            return;
        case Output::Queued: {
            m.core.Submit(m.pending);
            // Frame times seldom give whole sample frames. At 144 frames a second each one is
            // worth 306.25: 306 are rendered and 0.25 is carried, so about every fourth frame
            // renders 307 and the sound keeps up with the clock.
            m.queueCarry += double(Time().unscaledDeltaTime) * kAudioSampleRate;
            const int frames = int(m.queueCarry);
            m.queueCarry -= frames;
            m.queueBuffer.resize(size_t(frames) * 2);
            m.core.Render(m.queueBuffer.data(), frames);
            m.device->Queue(m.queueBuffer.data(), frames);
            // Far ahead of the device: let it catch up rather than queue without bound.
            while (m.device->QueuedSeconds() > kMaxQueuedSeconds) SDL_Delay(20);
            return;
        }
    }
}

void AudioModule::BeginFrame() {
    // Called each frame; SetPaused ignores a repeated value, so SDL hears only of changes in
    // focus. Queued mode is not paused, as its sound follows the frame clock.
    if (output_ == Output::Device) impl_->device->SetPaused(!Input::HasFocus());
}

void AudioModule::EndFrame() {
    // Sync goes first so that this frame's changes leave with this flush and not a frame later.
    Sync();
    Flush();
}

std::vector<float> AudioModule::RenderForTest(int frames) {
    // Offline mode only: elsewhere a device takes what the core renders, and frames pulled out
    // here would be missing from its sound.
    if (output_ != Output::Offline || frames <= 0) return {};
    // Repeats the end of a frame, so changes made just before the call are heard in the result.
    Sync();
    impl_->core.Submit(impl_->pending);
    std::vector<float> out(size_t(frames) * 2);
    impl_->core.Render(out.data(), frames);
    return out;
}

int AudioModule::MixerVoices() const {
    return impl_->core.ActiveVoices();
}
int AudioModule::SilentMixerVoices() const {
    return impl_->core.SilentVoices();
}

}  // namespace eng
