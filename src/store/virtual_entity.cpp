/*
 * Converts amounts to counts: 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
 */
#include "store/virtual_entity.h"

#include <cmath>
#include <limits>

int32_t CountOf(double amount) {
  // NaN would slip through both range checks into an undefined cast.
  if (std::isnan(amount)) return 0;
  double t = std::trunc(amount);
  if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(t);
}
