#pragma once

#include <cstdint>
#include <string>

#include "store/rarity.h"

// An amount of one thing: money, a statistic or a virtual good. The base of the money,
// statistics and good entities that rewards, prices and the wallet carry.
//
// Amount is a double where an amount was once a single-precision float: balances and large
// grants keep every whole unit (a float loses them above 16,777,216) and dollar prices keep
// their cents exactly as written.
class VirtualEntity {
 public:
  VirtualEntity() = default;
  VirtualEntity(std::string id, double amount) : ID(std::move(id)), Amount(amount) {}
  virtual ~VirtualEntity() = default;

  // The currency's member name for money, the statistic's for statistics, the catalogue id
  // for goods.
  std::string ID;
  // Counts of goods and statistics are whole numbers held here; see CountOf.
  double Amount = 0;
  ::Rarity Rarity = Rarity::none;
  // Minutes until a granted good or statistic expires; 0 = no expiry.
  int32_t ExpiryMins = 0;
  // Minutes of expiry that add up when the same good is granted again; 0 = none.
  int32_t StackableExpiryMins = 0;

 protected:
  VirtualEntity(const VirtualEntity&) = default;
  VirtualEntity& operator=(const VirtualEntity&) = default;
};

// An amount as a count: truncated toward zero and held within 32 bits.
int32_t CountOf(double amount);
