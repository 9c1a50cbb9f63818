// Seeded randomness that gives the same numbers on every machine: a splitmix64 stream, integer hashes,
// tileable value noise and ordered dithering.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.hpp"

namespace artgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    float unit();                     // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
    int range(int lo, int hi);        // [lo, hi], both ends
    bool chance(float p) { return unit() < p; }

private:
    std::uint64_t s_;
};

std::uint32_t hash32(std::uint32_t x);
std::uint32_t hash2(int x, int y, std::uint32_t seed);
float hash01(int x, int y, std::uint32_t seed);  // [0, 1)

// Smooth value noise in [0, 1] at lattice coordinates (x, y); the lattice repeats every `period` cells, so
// noise sampled over an image `period` cells wide tiles seamlessly.
float valueNoise(float x, float y, int period, std::uint32_t seed);
// Sum of octaves, each at twice the frequency and half the weight, normalised to [0, 1].
float fbm(float x, float y, int period, int octaves, std::uint32_t seed);
// fbm sampled at pixel (px, py) of a square image `size` pixels wide with `cells` lattice cells across;
// seamless when the image tiles edge to edge.
float tileNoise(int px, int py, int size, int cells, int octaves, std::uint32_t seed);

float bayer4(int x, int y);  // ordered-dither threshold in [0, 1)
float clamp01(float v);
float smoothstep(float e0, float e1, float x);
float lerp(float a, float b, float t);

using Ramp = std::vector<Rgba>;
// Picks a ramp entry for v in [0, 1] with ordered dithering between neighbouring entries; strength 0 rounds.
Rgba pick(const Ramp& ramp, float v, int x, int y, float strength = 1.0f);

}  // namespace artgen
