#pragma once
// The fixed grid of square chunks: a point belongs to the chunk whose centre is each coordinate divided by
// the chunk size, rounded to the nearest integer (halves to the even one), times the chunk size.
#include <string>

#include "platform/core/Math.h"

namespace game {

// Chunk centre of a planar point, in single precision: with size 16, x = 8 -> 0, 24 -> 32, -8 -> 0.
eng::Vec2 ChunkCentre(eng::Vec2 p, float chunkSize);
// A chunk's object name: its centre with two decimals, "(16.00, -16.00)".
std::string ChunkName(eng::Vec2 centre);

}  // namespace game
