#include "platform/render/Sprite.h"

#include <stb_image.h>

#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace eng {

const std::vector<uint8_t>& Sprite::Pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    if (file_.empty()) return pixels_;
    int w = 0, h = 0, n = 0;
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

bool Sprite::ReadPngSize(const std::string& fullPath, int& w, int& h, std::string& error) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width and height big-endian.
    unsigned char head[24];
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return error = "cannot open the file", false;
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got < sizeof head || std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return error = "not a PNG image", false;
    auto be = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    uint32_t uw = be(16), uh = be(20);
    if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return error = "impossible image size", false;
    w = int(uw);
    h = int(uh);
    return true;
}

}  // namespace eng
