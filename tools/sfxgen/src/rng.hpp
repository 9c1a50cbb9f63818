#pragma once

#include <cstdint>
#include <string_view>

namespace sfx {

// SplitMix64: tiny, fast and identical on every platform, so the generated files never change by accident.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Seeds from a name so that every sound keeps its own stream whatever order the sounds are made in.
    static Rng fromName(std::string_view name) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
        return Rng(h);
    }

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }
    int index(int count) { return static_cast<int>(uniform() * count); }
    bool chance(double p) { return uniform() < p; }
    // Roughly normal (Irwin-Hall of four), enough for jitter.
    double gauss() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }

private:
    std::uint64_t state_;
};

}  // namespace sfx
