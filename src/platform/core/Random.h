#pragma once
// The one process-wide random generator, seeded from the command line. Float draws in a range include both
// ends; integer draws from a count exclude the count.
#include <cstdint>

namespace eng {

struct FloatRange;
struct IntRange;

namespace Random {
void InitState(uint64_t seed);
uint64_t Seed();
uint32_t NextU32();
// Uniform in [0, 1], both ends included.
float Value();
// Uniform in [min, max], both ends included.
float Range(float min, float max);
// Uniform integer in [min, maxExclusive); returns min when the range is empty.
int Range(int min, int maxExclusive);
float Range(const FloatRange& r);
// Uniform integer in [min, max], both ends included.
int Range(const IntRange& r);
}  // namespace Random

}  // namespace eng
