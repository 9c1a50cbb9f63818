#pragma once
// The audio engine module. Audio sources register with it while they are enabled; it hands their commands
// and the mixer's parameter changes to the mixer at the end of every frame (EndFrame), never waiting on the
// audio thread.
//
// Outputs:
//   Device   SDL's callback thread mixes (windowed play: the device's clock leads).
//   Queued   a device is open but the frame clock is simulated (--offscreen with an audio driver chosen):
//            each frame mixes exactly its frame time on the game thread and queues it, so the device plays
//            the simulation's own sound (e.g. SDL_AUDIODRIVER=disk records it). The queue may run up to 30 s
//            ahead (then frames wait for the device); at shutdown the rest is played out.
//   None     no device (EngineConfig::audio false, or none could be opened: one warning): nothing is mixed,
//            but playbacks still start and end by the frame clock, as with sound.
//   Offline  tests: commands collect until RenderForTest mixes them.
// While the window has no focus a Device output is paused.
//
// Placed sources are heard from the first enabled AudioListener (else the main camera); each frame's sync
// sends every placed playback's channel gains when they moved. Each scene entry of the run report counts the
// placed plays ("placedPlays") and those that began beyond their far distance ("placedPlaysOutOfRange").
#include <memory>
#include <string>
#include <vector>

#include "platform/app/EngineConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Spatial.h"
#include "platform/core/Module.h"

namespace eng {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioModule : public EngineModule {
public:
    enum class Output { None, Device, Queued, Offline };

    static std::unique_ptr<AudioModule> Create(const EngineConfig& config);
    static std::unique_ptr<AudioModule> CreateOffline();
    ~AudioModule() override;

    Output output() const { return output_; }
    void BeginFrame() override;
    void EndFrame() override;

    // Offline output: hands over what the frame has so far and mixes `frames` stereo frames (interleaved).
    std::vector<float> RenderForTest(int frames);
    // Offline output: playbacks the mixer holds, and those of them it skips as out of hearing.
    int MixerVoices() const;
    int SilentMixerVoices() const;
    // Where placed sources are heard from this frame; false when there is no listener and no camera.
    bool ListenerPosition(Vec2& out) const;

    // Called by AudioSource.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void SendPlay(AudioSource& s, AudioSource::Playback& p, const AudioClip& clip, float volumeScale);
    void SendStop(const AudioSource& s);
    void SendStopMain(const AudioSource& s);
    // Called by AudioListener.
    void AddListener(AudioListener* l);
    void RemoveListener(AudioListener* l);

private:
    struct Impl;
    explicit AudioModule(Output output);
    void Sync();
    SpatialGains PlaceGains(const AudioSource& s, const AudioSource::Playback& p, bool hasListener,
                            Vec2 listener) const;
    void Flush();
    Output output_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
