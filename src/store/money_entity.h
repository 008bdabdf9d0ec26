#pragma once

#include <string>

#include "data/currency.h"
#include "store/virtual_entity.h"

// An amount of one currency: a wallet balance, a money reward or what a cost takes.
class MoneyEntity : public VirtualEntity {
 public:
  MoneyEntity() : MoneyEntity(::Currency::coins, 0) {}
  MoneyEntity(::Currency currency, double amount)
      : VirtualEntity(std::string(EnumToString(currency)), amount), Currency(currency) {}
  MoneyEntity(const MoneyEntity&) = default;
  MoneyEntity& operator=(const MoneyEntity&) = default;

  ::Currency Currency;
};
