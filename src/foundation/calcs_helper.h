#pragma once

#include <cstdint>
#include <vector>

// Small calculations shared by the app.
class CalcsHelper {
 public:
  // A byte count as mebibytes, truncated to two decimals (1,572,864 gives 1.5; 1,048,575
  // gives 0.99).
  static float ConvertFloatToMegaBytes(float value);
  // The numbers from `from` to `toIncluded`, shuffled (a Fisher-Yates pass with a newly
  // seeded generator), cut to the first `length` (all of them when `length` is larger).
  // Throws std::invalid_argument("Invalid input parameters") when toIncluded < from or
  // length < 0.
  static std::vector<int32_t> GenerateRandomArray(int32_t from, int32_t toIncluded, int32_t length);
};
