#include "streaming/ChunkGrid.h"

#include <cstdio>

namespace game {

eng::Vec2 ChunkCentre(eng::Vec2 p, float chunkSize) {
    float n = eng::math::RoundHalfToEven(p.x / chunkSize);
    float m = eng::math::RoundHalfToEven(p.y / chunkSize);
    // + 0 turns the -0 of rounding -0.5 into 0, so that names never read "-0.00".
    return {n * chunkSize + 0.0f, m * chunkSize + 0.0f};
}

std::string ChunkName(eng::Vec2 c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", double(c.x + 0.0f), double(c.y + 0.0f));
    return buf;
}

}  // namespace game
