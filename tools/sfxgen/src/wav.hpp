#pragma once

#include <string>

#include "rng.hpp"
#include "signal.hpp"

namespace sfx {

// Writes 16-bit PCM mono at kRate. Samples are dithered (triangular, from `rng`) and clamped to full scale.
// Returns false if the file cannot be written.
bool writeWav(const std::string& path, const Buffer& b, Rng& rng);

}  // namespace sfx
