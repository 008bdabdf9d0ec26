#pragma once

#include <cstdint>

namespace engine {

// Seeded random numbers of the current engine (tests get a fixed seed).
namespace Random {
void InitState(uint64_t seed);
// Whole numbers in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Real numbers in [min, max].
float Range(float min, float max);
float value();
}  // namespace Random

}  // namespace engine
