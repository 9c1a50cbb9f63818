#include "platform/ui/UiShapes.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"

namespace eng::UiShapes {
namespace {

// Coverage of a pixel by a shape given its signed distance (negative inside), one pixel of soft edge.
uint8_t Cover(float signedDistance) {
    float a = std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
    return uint8_t(std::lround(a * 255));
}

// The shapes live for the whole process and are never freed, so nothing depends on the order of static
// destruction at exit.
template <class F>
const Sprite* Make(int size, const char* name, F&& distance) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = Cover(distance(x + 0.5f, y + 0.5f));
        }
    return Sprite::FromPixels(size, size, std::move(px), name).release();
}

}  // namespace

const Sprite* Disc() {
    static auto s =
        Make(96, "ui-shape:disc", [](float x, float y) { return std::hypot(x - 48, y - 48) - 47; });
    return s;
}

const Sprite* Ring() {
    static auto s = Make(96, "ui-shape:ring",
                         [](float x, float y) { return std::fabs(std::hypot(x - 48, y - 48) - 44) - 3; });
    return s;
}

const Sprite* RoundedBox() {
    static auto s = Make(32, "ui-shape:box", [](float x, float y) {
        // Rounded square of radius 10 inside a 32 px box.
        float qx = std::max(std::fabs(x - 16) - 5, 0.0f), qy = std::max(std::fabs(y - 16) - 5, 0.0f);
        return std::hypot(qx, qy) - 10.5f;
    });
    return s;
}

}  // namespace eng::UiShapes
