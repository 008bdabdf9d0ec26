/*
 * Hands the base class the statistic's enum name as its string and keeps the enum value beside it.
 */
#pragma once

#include <cstdint>

#include "data/stats_category.h"
#include "store/virtual_entity.h"

// An amount of one statistic, as a reward grants it.
class StatsEntity : public VirtualEntity {
 public:
  // The amount becomes a double, so whole numbers above 2^53 may be rounded.
  StatsEntity(::StatsCategory statsCategory, int64_t amount, int32_t expiryMins)
      : VirtualEntity(std::string(EnumToString(statsCategory)), double(amount)),
        StatsCategory(statsCategory) {
    ExpiryMins = expiryMins;
  }
  StatsEntity(const StatsEntity&) = default;
  StatsEntity& operator=(const StatsEntity&) = default;

  ::StatsCategory StatsCategory;
};
