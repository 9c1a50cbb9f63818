#pragma once
// Smooth one-dimensional gradient noise (Perlin's construction): continuous, zero at whole numbers, roughly
// in
// [-1, 1]. `channel` picks an independent sequence.
#include <cstdint>

namespace eng {

float GradientNoise1D(double t, uint32_t channel);
// Two octaves of the above, for a less regular wander.
float FractalNoise1D(double t, uint32_t channel);

}  // namespace eng
