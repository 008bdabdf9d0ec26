#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "rules/card.h"

namespace devserver::rules {

// A small seeded generator (SplitMix64) whose output is fixed by the seed alone, on every
// platform and library, so a match replays exactly from its seed.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound), bound > 0, without modulo bias.
  uint32_t Below(uint32_t bound) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do {
      x = Next();
    } while (x >= limit);
    return static_cast<uint32_t>(x % bound);
  }

  std::array<Card, kDeckSize> ShuffledDeck() {
    std::array<Card, kDeckSize> deck;
    for (int i = 0; i < kDeckSize; ++i) deck[i] = Card::FromIndex(i);
    for (int i = kDeckSize - 1; i > 0; --i) std::swap(deck[i], deck[Below(i + 1)]);
    return deck;
  }

 private:
  uint64_t state_;
};

}  // namespace devserver::rules
