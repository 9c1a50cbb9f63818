#pragma once
// The audio thread's half of the mixer: voices, the four group buses with their low-pass filters and the
// master gain. The game thread hands over batches of commands with Submit (a swap under a mutex that the
// audio thread only ever try-locks, so neither side waits for the other's work); Render mixes on the device's
// callback, on the game thread for queued output, or for tests. Internal to the audio module.
// Each voice has two channel gains for its place (SpatialGains; 1, 1 when unplaced). A voice whose place
// gains are 0 (a placed sound beyond its far distance) only advances its position: no sample is touched.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Biquad.h"

namespace eng {

struct MixerCommand {
    enum class Kind : uint8_t { Play, PlayOneShot, Stop, Update, Place, Params };
    Kind kind = Kind::Update;
    uint32_t channel = 0;       // the audio source
    uint32_t voice = 0;         // one playback of it (Play, PlayOneShot, Place)
    float left = 1, right = 1;  // place gains (Play, PlayOneShot, Place)
    std::shared_ptr<const ClipData> clip;
    float volume = 1, pitch = 1, volumeScale = 1;
    uint8_t group = 0;
    bool loop = false;
    MixerParams params;
};

class MixerCore {
public:
    static constexpr int kMaxVoices = 96;
    static constexpr int kBlock = 256;  // frames between parameter updates (5.8 ms)

    explicit MixerCore(int sampleRate = kAudioSampleRate);
    MixerCore(const MixerCore&) = delete;
    MixerCore& operator=(const MixerCore&) = delete;

    // Game thread. Takes the commands out of `batch`.
    void Submit(std::vector<MixerCommand>& batch);
    // Audio thread. Writes `frames` interleaved stereo frames.
    void Render(float* out, int frames);
    // Audio thread (or while nothing renders): voices sounding now, and those of them skipped as silent.
    int ActiveVoices() const;
    int SilentVoices() const;

private:
    struct Voice {
        std::shared_ptr<const ClipData> clip;
        uint64_t serial = 0;
        double pos = 0;  // frames into the clip
        uint32_t channel = 0;
        uint32_t id = 0;
        float pitch = 1;
        float volume = 1;       // the source's volume
        float volumeScale = 1;  // one-shots
        float placeLeft = 1, placeRight = 1;
        float gainLeft = 0, gainRight = 0;  // applied at the end of the last block
        uint8_t group = 0;
        bool active = false, loop = false, main = false, stopping = false;
        float Target() const { return stopping ? 0.0f : volume * volumeScale; }
        float TargetLeft() const { return Target() * placeLeft; }
        float TargetRight() const { return Target() * placeRight; }
        bool Silent() const {
            return gainLeft <= 0 && gainRight <= 0 && TargetLeft() <= 0 && TargetRight() <= 0;
        }
    };
    struct Bus {
        StereoBiquad filter;
        float cutoff = AudioMixer::kOpenCutoff;
        float targetCutoff = AudioMixer::kOpenCutoff;
        bool coefficientsSet = false;
    };

    void Drain();
    void Apply(MixerCommand& c);
    Voice* Allocate();
    void Mix(Voice& v, float* bus, int frames);
    // A voice that would add nothing: moves on by `frames` and ends where its clip ends.
    static void Skip(Voice& v, int frames);
    static void End(Voice& v);
    void UpdateFilter(Bus& b, int frames);
    void RenderBlock(float* out, int frames);

    const int rate_;
    std::mutex inboxMutex_;
    std::vector<MixerCommand> inbox_;
    std::vector<MixerCommand> work_;
    std::array<Voice, kMaxVoices> voices_;
    uint64_t serial_ = 0;
    std::array<Bus, 4> buses_;
    std::array<std::array<float, 2 * kBlock>, 4> busBuffers_{};
    float masterGain_ = 1, targetMasterGain_ = 1;
    bool paramsSeen_ = false;
};

}  // namespace eng
