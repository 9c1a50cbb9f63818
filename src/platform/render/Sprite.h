#pragma once
// A sprite: one image of pixel art. 16 pixels per world unit, pivot at the centre. Loading a ".png" reads
// only its header (the size); the pixels are decoded the first time a backend needs a texture, so headless
// runs never decode at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace eng {

class Sprite : public Asset {
public:
    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 16;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom-left

    Vec2 WorldSize() const { return {float(width) / pixelsPerUnit, float(height) / pixelsPerUnit}; }

    // RGBA8 rows, top row first; decoded from `file` on first call (empty when decoding fails, logged once).
    const std::vector<uint8_t>& Pixels() const;
    bool HasPixels() const { return decoded_; }

    // A sprite from pixels made in code (tests, generated UI shapes).
    static std::unique_ptr<Sprite> FromPixels(int w, int h, std::vector<uint8_t> rgba, std::string name = {});
    // A sprite of a file whose size is known; pixels are read from `fullPath` when first needed.
    static std::unique_ptr<Sprite> FromFile(int w, int h, std::string fullPath);

    // Images larger than this on a side are refused (a 4096 square decodes to 64 MB), as are files over
    // kMaxPngBytes.
    static constexpr int kMaxImageSide = 4096;
    static constexpr size_t kMaxPngBytes = size_t(32) << 20;
    // Reads the size from a PNG header without decoding, after checking that the file is a whole PNG (every
    // chunk present and matching its checksum); false with `error` set when it is no PNG, is damaged or is
    // larger than the limits.
    static bool ReadPngSize(const std::string& fullPath, int& w, int& h, std::string& error);

private:
    std::string file_;
    mutable std::vector<uint8_t> pixels_;
    mutable bool decoded_ = false;
};

}  // namespace eng
