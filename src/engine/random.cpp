/*
 * Draws from the current engine's one generator, so each draw shifts the sequence for later
 * callers.
 */
#include "engine/random.h"

#include <random>
#include <utility>

#include "engine/engine.h"

namespace engine {

namespace Random {
void InitState(uint64_t seed) {
  Engine::Current().rng().seed(seed);
}
int Range(int minInclusive, int maxExclusive) {
  // The distribution needs min <= max, so empty ranges return early, drawing nothing: Range(3, 3)
  // gives 3.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine::Current().rng());
}
float Range(float min, float max) {
  if (max < min) std::swap(min, max);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  return min + (max - min) * static_cast<float>(d(Engine::Current().rng()));
}
float value() {
  return Range(0.0f, 1.0f);
}
}  // namespace Random

}  // namespace engine
