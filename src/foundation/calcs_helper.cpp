/*
 * Converts byte counts to mebibytes and draws shuffled integer ranges, keeping no state between
 * calls.
 */
#include "foundation/calcs_helper.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>

float CalcsHelper::ConvertFloatToMegaBytes(float value) {
  return float(std::floor(double(value) / 1024.0 / 1024.0 * 100.0) / 100.0);
}

std::vector<int32_t> CalcsHelper::GenerateRandomArray(int32_t from, int32_t toIncluded,
                                                      int32_t length) {
  if (toIncluded < from || length < 0) throw std::invalid_argument("Invalid input parameters");
  std::vector<int32_t> numbers;
  // The count is formed in 64 bits because a wide range overflows int32_t. The 64-bit v also lets
  // the loop step past INT32_MAX and end.
  numbers.reserve(size_t(int64_t(toIncluded) - int64_t(from) + 1));
  for (int64_t v = from; v <= toIncluded; ++v) numbers.push_back(int32_t(v));
  std::mt19937_64 random{std::random_device{}()};
  // The earlier check guarantees at least one element, so size() - 1 can't wrap; a single number
  // skips the loop.
  for (size_t i = numbers.size() - 1; i >= 1; --i) {
    std::uniform_int_distribution<size_t> pick(0, i);
    std::swap(numbers[i], numbers[pick(random)]);
  }
  numbers.resize(std::min(numbers.size(), size_t(length)));
  return numbers;
}
