/*
 * Turns raw PCM into a block of mono or stereo samples at the mixer's rate. The channels are
 * settled first, then the rate is converted, and the frame count is taken from the result, since
 * resampling changes it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/Resample.h"

namespace eng {

// Even an empty clip points at a ClipData, so the accessors can follow data_ without a null test.
AudioClip::AudioClip() : data_(std::make_shared<ClipData>()) {}

AudioClip::AudioClip(std::string n, const std::vector<float>& interleaved, int channels, int sampleRate)
    : name(std::move(n)) {
    auto d = std::make_shared<ClipData>();
    std::vector<float> pcm;
    int ch = channels == 2 ? 2 : 1;
    if (channels > 2) {
        // Fold anything wider than stereo to mono so that nothing is lost silently.
        size_t frames = interleaved.size() / size_t(channels);
        pcm.resize(frames);
        for (size_t f = 0; f < frames; ++f) {
            float s = 0;
            for (int c = 0; c < channels; ++c) s += interleaved[f * size_t(channels) + size_t(c)];
            pcm[f] = s / float(channels);
        }
    } else {
        // Drops an incomplete last frame: 7 stereo samples keep 7 / 2 * 2 = 6.
        pcm.assign(interleaved.begin(),
                   interleaved.begin() + long(interleaved.size() / size_t(ch) * size_t(ch)));
    }
    d->channels = ch;
    // A rate of zero or less counts as already being the mixer's.
    d->samples = sampleRate == kAudioSampleRate || sampleRate <= 0
                     ? std::move(pcm)
                     : Resample(pcm, ch, sampleRate, kAudioSampleRate);
    d->frames = int(d->samples.size() / size_t(ch));
    data_ = std::move(d);
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& interleaved,
                                             int channels, int sampleRate) {
    return std::make_unique<AudioClip>(std::move(name), interleaved, channels, sampleRate);
}

}  // namespace eng
