/*
 * Turns an Ogg Vorbis file into an audio clip. LoadVorbisClip reads the whole file into memory,
 * DecodeVorbis unpacks it into interleaved floats through stb_vorbis, and the result goes to
 * AudioClip::Create under the file's stem. A failure to open or decode fills error and ends the
 * load with null.
 */
#include "platform/audio/VorbisFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/audio/AudioClip.h"

namespace eng {

bool DecodeVorbis(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
    // A sound longer than ten minutes is not one of ours; refusing it bounds what a bad file can cost.
    constexpr long kMaxFrames = 10L * 60 * 48000;
    // The size cap also keeps the length within the int that stb_vorbis_open_memory takes.
    if (bytes.empty() || bytes.size() > size_t(64) << 20) {
        error = bytes.empty() ? "empty file" : "file too large for a sound";
        return false;
    }
    int vorbisError = 0;
    // The decoder reads from bytes in place, so the buffer has to outlive v, and once v is
    // non-null every return must close it first.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &vorbisError, nullptr);
    if (!v) {
        error = "not an Ogg Vorbis stream (error " + std::to_string(vorbisError) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    const long frames = long(stb_vorbis_stream_length_in_samples(v));
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 8000 || info.sample_rate > 192000 ||
        frames <= 0 || frames > kMaxFrames) {
        stb_vorbis_close(v);
        error = "unsupported stream: " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.sample_rate) + " Hz, " + std::to_string(frames) + " frames";
        return false;
    }
    out.channels = info.channels;
    out.sampleRate = int(info.sample_rate);
    out.samples.assign(size_t(frames) * size_t(info.channels), 0.0f);
    long got = 0;
    while (got < frames) {
        // The return value counts samples per channel, while the room passed in counts floats:
        // with 1000 stereo frames left it is 2000.
        const int n = stb_vorbis_get_samples_float_interleaved(
            v, info.channels, out.samples.data() + size_t(got) * size_t(info.channels),
            int((frames - got) * info.channels));
        if (n <= 0) break;
        got += n;
    }
    stb_vorbis_close(v);
    if (got == 0) {
        error = "the stream holds no audio";
        return false;
    }
    // A stream that ends before its announced length is cut to what was decoded, so no zero
    // padding remains at the end.
    out.samples.resize(size_t(got) * size_t(info.channels));
    return true;
}

std::unique_ptr<AudioClip> LoadVorbisClip(const std::string& fullPath, std::string& error) {
    std::ifstream f(fullPath, std::ios::binary);
    if (!f) {
        error = "cannot open the file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    WavData pcm;
    if (!DecodeVorbis(bytes, pcm, error)) return nullptr;
    std::string name = std::filesystem::path(fullPath).stem().string();
    return AudioClip::Create(name, pcm.samples, pcm.channels, pcm.sampleRate);
}

}  // namespace eng
