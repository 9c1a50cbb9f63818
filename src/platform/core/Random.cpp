/*
 * Holds one process-wide state that NextU32 advances, so the order of draws decides the results as
 * much as the seed does. A static initializer seeds it with 1, and InitState restarts the sequence
 * from a given seed. The float and integer draws are all scaled from NextU32.
 */
#include "platform/core/Random.h"

#include "platform/core/Types.h"

namespace eng::Random {
namespace {
// xoshiro128** seeded by splitmix64: small, fast, identical on every platform.
struct State {
    uint32_t s[4];
    uint64_t seed = 1;
};
State& St() {
    static State st = [] {
        State x{};
        return x;
    }();
    return st;
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
struct Init {
    Init() { InitState(1); }
} init;
}  // namespace

void InitState(uint64_t seed) {
    auto& st = St();
    st.seed = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    st.s[0] = uint32_t(a);
    st.s[1] = uint32_t(a >> 32);
    st.s[2] = uint32_t(b);
    st.s[3] = uint32_t(b >> 32);
    // From an all-zero state the xors and rotations would yield zero for ever.
    if (!(st.s[0] | st.s[1] | st.s[2] | st.s[3])) st.s[0] = 1;
}
uint64_t Seed() {
    return St().seed;
}

uint32_t NextU32() {
    auto& s = St().s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Value() {
    // The divisor is the largest possible draw, 2^32 - 1, so 1 itself can come out.
    return float(double(NextU32()) / 4294967295.0);
}

float Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Rounding must not step outside the closed range.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v;
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span is taken in 64 bits because the difference can overflow int. The high half of draw
    // * span is the offset: for 1 to 7 exclusive, a draw of 0x80000000 gives 3 and returns 4.
    uint64_t span = uint64_t(int64_t(maxExclusive) - min);
    return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float Range(const FloatRange& r) {
    return Range(r.min, r.max);
}
int Range(const IntRange& r) {
    return r.max < r.min ? r.min : Range(r.min, r.max + 1);
}

}  // namespace eng::Random
