/*
 * Turns a WAV file into an audio clip. LoadWavClip reads the whole file and passes the bytes to
 * DecodeWav, which walks the chunks to find format and data, checks encoding, channels and rate,
 * and only then converts the samples through ReadSample. Those checks are what let ReadSample
 * treat its fall-through cases as 64-bit float and 32-bit PCM without testing. A failure fills
 * error and yields no clip.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"

namespace eng {

namespace {
// Built byte by byte, so little-endian fields read the same on any host and at any alignment; the
// caller must ensure that two bytes are readable.
uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Integer samples are divided by half their range, so 16-bit -32768 becomes -1 and 32767 stays
// just under 1. Float samples keep their value without scaling.
float ReadSample(const uint8_t* p, uint32_t format, uint32_t bits) {
    if (format == kFloat) {
        if (bits == 32) {
            uint32_t u = U32(p);
            float f;
            std::memcpy(&f, &u, 4);
            return f;
        }
        uint64_t u = uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return float(d);
    }
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return float(int16_t(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word so that the shift back by 8 extends the
            // sign: FF FF FF becomes -1, not 16777215.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default:
            return float(double(int32_t(U32(p))) / 2147483648.0);
    }
}
}  // namespace

bool DecodeWav(const std::vector<uint8_t>& b, WavData& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Chunks with other ids are skipped by their size. A tail too short for an id and a size,
    // eight bytes together, ends the walk.
    while (pos + 8 <= b.size()) {
        const uint8_t* id = b.data() + pos;
        size_t size = U32(id + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size > avail) break;
            fmt = b.data() + body;
            fmtSize = uint32_t(size);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // Streamed writers leave the size open or too large: take what the file holds.
            data = b.data() + body;
            dataSize = std::min(size, avail);
        }
        // Nothing can be located after a chunk that runs past the end, so the fmt chunk has to
        // come before an oversized data chunk.
        if (size > avail) break;
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!fmt || fmtSize < 16) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    uint32_t format = U16(fmt);
    const uint32_t channels = U16(fmt + 2);
    const uint32_t rate = U32(fmt + 4);
    const uint32_t align = U16(fmt + 12);
    const uint32_t bits = U16(fmt + 14);
    if (format == kExtensible) {
        // The tag sits in bytes 24 and 25, hence the minimum of 26.
        if (fmtSize < 26) {
            error = "extensible fmt chunk too short";
            return false;
        }
        format = U16(fmt + 24);  // first field of the sub-format GUID
    }
    const bool pcmOk = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFloat && (bits == 32 || bits == 64);
    if (!pcmOk && !floatOk) {
        error = "unsupported format: " + std::to_string(bits) + "-bit " +
                (format == kPcm     ? std::string("PCM")
                 : format == kFloat ? std::string("float")
                                    : "format tag " + std::to_string(format));
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (only mono and stereo are played)";
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range";
        return false;
    }
    const uint32_t bytesPerSample = bits / 8;
    // Taking the larger value keeps the stride at one packed frame or more, so it is not zero even
    // when the file states an align of 0. With 16-bit stereo and align 4, 10 data bytes give 2
    // frames and the last 2 bytes are dropped.
    const uint32_t frameBytes = std::max(align, bytesPerSample * channels);
    const size_t frames = dataSize / frameBytes;
    out.channels = int(channels);
    out.sampleRate = int(rate);
    out.samples.resize(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < channels; ++c)
            out.samples[f * channels + c] =
                ReadSample(data + f * frameBytes + c * bytesPerSample, format, bits);
    return true;
}

std::unique_ptr<AudioClip> LoadWavClip(const std::string& fullPath, std::string& error) {
    std::ifstream f(fullPath, std::ios::binary);
    if (!f) {
        error = "cannot open the file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    WavData wav;
    if (!DecodeWav(bytes, wav, error)) return nullptr;
    std::string name = std::filesystem::path(fullPath).stem().string();
    return AudioClip::Create(name, wav.samples, wav.channels, wav.sampleRate);
}

}  // namespace eng
