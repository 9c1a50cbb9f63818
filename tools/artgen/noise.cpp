/*
 * Turns seeds and integer coordinates into repeatable numbers, then builds smooth noise and
 * dithered colour choice on them. Tile noise passes from a pixel to fbm, then to valueNoise once
 * per octave, then to hashes of the lattice corners, with no state kept between calls. Rng does
 * carry state, so its results depend on the order of the calls.
 */
#include "noise.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

std::uint64_t Rng::next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::unit() {
    // The top 24 bits fit a float exactly, so rounding never lifts the result to 1.
    return float(next() >> 40) / float(1u << 24);
}

float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * unit();
}

int Rng::range(int lo, int hi) {
    // Needs hi >= lo: hi = lo - 1 would make the divisor zero.
    return lo + int(next() % std::uint64_t(hi - lo + 1));
}

std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    return hash32(std::uint32_t(x) * 0x8da6b343u ^ hash32(std::uint32_t(y) * 0xd8163841u ^ seed));
}

float hash01(int x, int y, std::uint32_t seed) {
    return float(hash2(x, y, seed) >> 8) / float(1u << 24);
}

namespace {
int wrapCell(int v, int period) {
    // % keeps the sign, so the second step lifts negatives: -1 with period 8 stays -1, then
    // becomes 7. A period of 0 turns wrapping off.
    return period > 0 ? ((v % period) + period) % period : v;
}
float fade(float t) {
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = fade(x - float(x0)), fy = fade(y - float(y0));
    const int xa = wrapCell(x0, period), xb = wrapCell(x0 + 1, period);
    const int ya = wrapCell(y0, period), yb = wrapCell(y0 + 1, period);
    const float a = hash01(xa, ya, seed), b = hash01(xb, ya, seed);
    const float c = hash01(xa, yb, seed), d = hash01(xb, yb, seed);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

float fbm(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, period, seed + std::uint32_t(o) * 1013u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2;
        y *= 2;
        // Doubling the period along with the coordinates keeps each octave repeating at the same
        // seam.
        period *= 2;
    }
    return sum / total;
}

float tileNoise(int px, int py, int size, int cells, int octaves, std::uint32_t seed) {
    const float k = float(cells) / float(size);
    return fbm((float(px) + 0.5f) * k, (float(py) + 0.5f) * k, cells, octaves, seed);
}

float bayer4(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(m[y & 3][x & 3]) + 0.5f) / 16.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Rgba pick(const Ramp& ramp, float v, int x, int y, float strength) {
    const int n = int(ramp.size());
    // With 6 entries and strength 1, v = 0.5 gives 2.5, and the offset of up to 15/32 either way
    // picks entry 2 or 3. The ramp must not be empty.
    const float f = clamp01(v) * float(n - 1) + (bayer4(x, y) - 0.5f) * strength;
    return ramp[std::size_t(std::clamp(int(std::lround(f)), 0, n - 1))];
}

}  // namespace artgen
