#pragma once
// Reading RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits (also in the
// extensible format), mono or stereo, any rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

struct WavData {
    std::vector<float> samples;  // interleaved, in [-1, 1]
    int channels = 0;
    int sampleRate = 0;
};

// False with `error` set ("no fmt chunk", "unsupported format: 12-bit PCM", ...) when the bytes are not a
// WAV file that can be played.
bool DecodeWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);

// The content loader for ".wav": a clip at the mixer's rate, or null with `error` set.
std::unique_ptr<AudioClip> LoadWavClip(const std::string& fullPath, std::string& error);

}  // namespace eng
