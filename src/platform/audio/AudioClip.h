#pragma once
// A sound: float PCM at the mixer's rate, mono or stereo. Loaded from WAV files ("sound/...wav") or made in
// memory; clips at other rates are resampled once, when they are made. The samples are shared with the voices
// that play them, so a clip may go away while it still sounds.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace eng {

// The rate the mixer runs at and every clip is stored at.
inline constexpr int kAudioSampleRate = 44100;

struct ClipData {
    std::vector<float> samples;  // interleaved when stereo
    int channels = 1;
    int frames = 0;
};

class AudioClip : public Asset {
public:
    AudioClip();
    // `interleaved` holds frames of `channels` (1 or 2) samples at `sampleRate`; other channel counts are
    // refused by the loader and folded to mono here.
    AudioClip(std::string name, const std::vector<float>& interleaved, int channels, int sampleRate);
    static std::unique_ptr<AudioClip> Create(std::string name, const std::vector<float>& interleaved,
                                             int channels, int sampleRate = kAudioSampleRate);

    std::string name;
    // Seconds.
    float length() const { return float(double(data_->frames) / kAudioSampleRate); }
    int channels() const { return data_->channels; }
    int samples() const { return data_->frames; }  // frames at frequency()
    int frequency() const { return kAudioSampleRate; }
    const std::shared_ptr<const ClipData>& data() const { return data_; }
    std::string DebugName() const override { return path.empty() ? name : path; }

private:
    std::shared_ptr<const ClipData> data_;
};

}  // namespace eng
