#pragma once

#include <cstdint>
#include <memory>

#include "data/currency.h"
#include "foundation/typed_events.h"
#include "store/cost.h"
#include "store/money_entity.h"

class BCGSData;
class Price;

// A user's balance of each currency. Balances are doubles (see VirtualEntity): a
// single-precision balance would lose whole units above 16,777,216.
class Wallet {
 public:
  // An empty wallet: no currency, so every change is refused (and logged).
  Wallet() = default;
  // The "wallet" section: one entry per currency but `none`, each {"balance": N}; a currency
  // the section lacks holds 0. A balance that is not a whole number throws DataError.
  explicit Wallet(const BCGSData& data);

  // Every currency but `none`, in value order; each entity's Amount is the balance.
  CurrencyMoneyMap OwnedMoney;

  // Adds the amount (which may be negative), floors the balance at 0, raises OnWalletUpdated
  // and, for a positive amount, OnMoneyIncreased with the same entity.
  void UpdateMoneyBy(const std::shared_ptr<MoneyEntity>& money);
  // Takes amount x factor, floors at 0, raises OnWalletUpdated.
  void DebitMoney(const MoneyEntity& money, int32_t multiplyFactor);
  // Sets the balance the server reports (floored at 0); raises OnWalletUpdated and, when
  // the balance grew, OnMoneyIncreased with the difference.
  void OverwriteMoney(Currency currency, int64_t newAmount);

  // The balance; 0 (logged) for a currency the wallet does not hold.
  double GetOwnedMoneyOfCurrency(Currency currency) const;
  // False for a currency the wallet does not hold.
  bool CanAffordCost(const Cost& cost) const;
  bool CanAffordCost(const Cost& cost, int32_t multiplierFactor) const;
  bool CanAffordCost(Currency currency, int64_t amount) const;
  // Whether any one of the price's alternative costs is affordable.
  bool CanAffordPrice(const Price& price) const;

 private:
  MoneyEntity* Find(Currency currency) const;
};
