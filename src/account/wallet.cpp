/*
 * Holds one MoneyEntity per currency and changes the balances in place. The constructor makes the
 * entries, and the other methods look them up through Find without adding any. Balance changes are
 * floored at zero and then announced through LocalUserLoader's events, so handlers see the new
 * amount.
 */
#include "account/wallet.h"

#include <algorithm>
#include <string>

#include "account/local_user_loader.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/log.h"
#include "store/price.h"

namespace {
constexpr const char* kNoSuchCurrency = "This currency doesn't exist in the user's wallet";
}

Wallet::Wallet(const BCGSData& data) {
  for (const auto& entry : EnumTable<Currency>()) {
    if (entry.value == Currency::none) continue;
    double balance = 0;
    // A currency without a section still gets an entry, with balance 0, so later lookups succeed.
    // A section whose balance cannot be read throws instead.
    if (auto section = data.GetBCGSData(entry.name)) {
      auto value = section->GetLong("balance");
      if (!value)
        throw DataError("the " + std::string(entry.name) + " balance is not a whole number");
      balance = double(*value);
    }
    OwnedMoney[entry.value] = std::make_shared<MoneyEntity>(entry.value, balance);
  }
}

MoneyEntity* Wallet::Find(Currency currency) const {
  auto it = OwnedMoney.find(currency);
  return it == OwnedMoney.end() ? nullptr : it->second.get();
}

void Wallet::UpdateMoneyBy(const std::shared_ptr<MoneyEntity>& money) {
  MoneyEntity* owned = money ? Find(money->Currency) : nullptr;
  if (!owned) {
    engine::Debug::LogError(kNoSuchCurrency);
    return;
  }
  // The amount may be negative: 100 changed by -150 leaves 0.
  owned->Amount = std::max(0.0, owned->Amount + money->Amount);
  LocalUserLoader::OnWalletUpdated.Invoke();
  if (money->Amount > 0) LocalUserLoader::OnMoneyIncreased.Invoke(money);
}

void Wallet::DebitMoney(const MoneyEntity& money, int32_t multiplyFactor) {
  MoneyEntity* owned = Find(money.Currency);
  if (!owned) {
    engine::Debug::LogError(kNoSuchCurrency);
    return;
  }
  // With 25 owned, 10 times a factor of 3 leaves 0, and the shortfall is not reported.
  // CanAffordCost with the same factor tells beforehand whether the balance covers it.
  owned->Amount = std::max(0.0, owned->Amount - money.Amount * multiplyFactor);
  LocalUserLoader::OnWalletUpdated.Invoke();
}

void Wallet::OverwriteMoney(Currency currency, int64_t newAmount) {
  MoneyEntity* owned = Find(currency);
  if (!owned) {
    engine::Debug::LogError(kNoSuchCurrency);
    return;
  }
  // Kept for the gain: going from 50 to 80 announces an increase of 30, while 80 to 50 raises only
  // OnWalletUpdated.
  double old = owned->Amount;
  owned->Amount = std::max(0.0, double(newAmount));
  LocalUserLoader::OnWalletUpdated.Invoke();
  if (old < double(newAmount))
    LocalUserLoader::OnMoneyIncreased.Invoke(
        std::make_shared<MoneyEntity>(currency, double(newAmount) - old));
}

double Wallet::GetOwnedMoneyOfCurrency(Currency currency) const {
  MoneyEntity* owned = Find(currency);
  if (!owned) {
    engine::Debug::LogError(kNoSuchCurrency);
    return 0;
  }
  return owned->Amount;
}

bool Wallet::CanAffordCost(const Cost& cost) const {
  return CanAffordCost(cost, 1);
}

bool Wallet::CanAffordCost(const Cost& cost, int32_t multiplierFactor) const {
  MoneyEntity* owned = Find(cost.Money.Currency);
  // A balance exactly equal to the cost is enough; an unknown currency gives false without a log
  // line.
  return owned && owned->Amount >= cost.Money.Amount * multiplierFactor;
}

bool Wallet::CanAffordCost(Currency currency, int64_t amount) const {
  MoneyEntity* owned = Find(currency);
  return owned && owned->Amount >= double(amount);
}

bool Wallet::CanAffordPrice(const Price& price) const {
  // The costs are alternatives, so one affordable entry is enough. Null entries are skipped, and
  // an empty list gives false.
  for (const auto& cost : price.Costs)
    if (cost && CanAffordCost(*cost)) return true;
  return false;
}
