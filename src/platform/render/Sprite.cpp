/*
 * Decodes sprite images and checks PNG files before they are accepted. ReadPngSize walks the whole
 * file, checks its chunks and inflates its data to learn the size. FromFile then keeps just a size
 * and a path, and Pixels decodes that path on the first call and caches the result. FromPixels
 * skips the decoding by filling the same cache directly.
 */
#include "platform/render/Sprite.h"

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace eng {

const std::vector<uint8_t>& Sprite::Pixels() const {
    if (decoded_) return pixels_;
    // Set before the attempt, so a failure leaves an empty buffer that later calls return without
    // retrying or logging again.
    decoded_ = true;
    if (file_.empty()) return pixels_;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which the w * h * 4 size below relies on.
    unsigned char* data = stbi_load(file_.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error(file_ + ": cannot decode the image: " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return pixels_;
    }
    if (w != width || h != height) {
        Log::Error(file_ + ": the decoded size differs from the header's");
        stbi_image_free(data);
        return pixels_;
    }
    pixels_.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return pixels_;
}

std::unique_ptr<Sprite> Sprite::FromPixels(int w, int h, std::vector<uint8_t> rgba, std::string name) {
    auto s = std::make_unique<Sprite>();
    s->path = std::move(name);
    s->width = w;
    s->height = h;
    // A buffer of the wrong length is replaced by opaque white: a 2x2 sprite needs exactly 16
    // bytes.
    if (rgba.size() != size_t(w) * size_t(h) * 4) rgba.assign(size_t(w) * size_t(h) * 4, 255);
    s->pixels_ = std::move(rgba);
    s->decoded_ = true;
    return s;
}

std::unique_ptr<Sprite> Sprite::FromFile(int w, int h, std::string fullPath) {
    auto s = std::make_unique<Sprite>();
    s->width = w;
    s->height = h;
    s->file_ = std::move(fullPath);
    return s;
}

namespace {
// The CRC-32 that PNG chunks carry, taken a byte at a time through a table built on the first
// call.
uint32_t Crc32(const unsigned char* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

bool Sprite::ReadPngSize(const std::string& fullPath, int& w, int& h, std::string& error) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return error = "cannot open the file", false;
    std::vector<unsigned char> b;
    unsigned char buf[65536];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) {
        b.insert(b.end(), buf, buf + n);
        // A sprite file is a few kilobytes; far larger ones are no sprite of this game.
        if (b.size() > kMaxPngBytes) {
            std::fclose(f);
            return error = "the file is larger than " + std::to_string(kMaxPngBytes >> 20) + " MB", false;
        }
    }
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 8 signature bytes, then 25 for the IHDR chunk: length 4, type 4, data 13, checksum 4. The
    // fixed offsets read below lie within these 33 bytes.
    if (b.size() < 8 + 25 || std::memcmp(b.data(), sig, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return error = "not a PNG image", false;
    const uint32_t uw = BigEndian(b.data() + 16), uh = BigEndian(b.data() + 20);
    if (uw == 0 || uh == 0) return error = "impossible image size", false;
    // Compared while unsigned, so a huge value cannot turn negative in the int casts further down.
    if (uw > uint32_t(kMaxImageSide) || uh > uint32_t(kMaxImageSide))
        return error = "an image of " + std::to_string(uw) + "x" + std::to_string(uh) +
                       " pixels is larger than the limit of " + std::to_string(kMaxImageSide) + "x" +
                       std::to_string(kMaxImageSide),
               false;
    // The chunks must be whole and match their checksums (the decoder trusts them), with image data and an
    // end: a damaged body would otherwise load as an invisible sprite and fail only when first drawn.
    bool idat = false, iend = false;
    std::string data;  // the image data chunks, joined: one zlib stream
    for (size_t at = 8; at < b.size() && !iend;) {
        if (b.size() - at < 12) return error = "corrupt PNG: the file is cut short", false;
        const uint32_t len = BigEndian(&b[at]);
        // Subtracting from what is left avoids the overflow that adding to len could cause. With
        // 20 bytes left, len may be 8 at most.
        if (len > b.size() - at - 12) return error = "corrupt PNG: the file is cut short", false;
        const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
        // The checksum covers the 4 type bytes and the data, but not the length field.
        if (Crc32(&b[at + 4], len + 4) != BigEndian(&b[at + 8 + len]))
            return error = "corrupt PNG: chunk '" + type + "' fails its checksum", false;
        if (type == "IDAT") {
            idat = true;
            data.append(reinterpret_cast<const char*>(&b[at + 8]), len);
        }
        iend = type == "IEND";
        at += 12 + size_t(len);
    }
    if (!idat) return error = "corrupt PNG: no image data", false;
    if (!iend) return error = "corrupt PNG: the file is cut short", false;
    // Whole chunks can still hold a broken stream: it must inflate to exactly the rows the header promises.
    const unsigned depth = b[24], colour = b[25], interlace = b[28];
    static const unsigned kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type; 1 and 5 are no type
    if (colour > 6 || kChannels[colour] == 0 ||
        (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16))
        return error = "corrupt PNG: impossible colour type or bit depth", false;
    // Rounded up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes.
    const uint64_t rowBytes = (uint64_t(uw) * kChannels[colour] * depth + 7) / 8;
    // A filter byte precedes each row: 16x16 RGBA at 8 bits gives 16 * (1 + 64) = 1040 bytes.
    uint64_t expected = uint64_t(uh) * (1 + rowBytes);
    if (interlace != 0) expected += uint64_t(uh) * 8 + rowBytes;  // seven passes: an upper bound only
    // The spare byte exposes a stream that is too long: it either yields more than expected or
    // fails to fit. The side limit keeps the size within int.
    std::vector<char> raw(size_t(expected) + 1);
    const int got = stbi_zlib_decode_buffer(raw.data(), int(raw.size()), data.data(), int(data.size()));
    if (got < 0 || (interlace == 0 && uint64_t(got) != expected))
        return error = "corrupt PNG: the image data does not decode", false;
    w = int(uw);
    h = int(uh);
    return true;
}

}  // namespace eng
