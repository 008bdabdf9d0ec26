/*
 * Builds a cost either from ready parts or from a price object, where an unclear type falls back
 * to original but an unclear currency or amount throws.
 */
#include "store/cost.h"

#include "data/bcgs_data.h"
#include "data/data_error.h"

Cost::Cost(MoneyEntity value, CostType type, std::optional<std::string> iapID)
    : Money(std::move(value)), Type(type), IapId(std::move(iapID)) {}

Cost::Cost(const BCGSData& data) {
  auto typeName = data.GetString("type");
  Type =
      typeName ? EnumParse<CostType>(*typeName).value_or(CostType::original) : CostType::original;
  auto currencyName = data.GetString("currency");
  if (!currencyName) throw DataError("a cost without \"currency\"");
  auto currency = EnumParse<Currency>(*currencyName);
  if (!currency) throw DataError("\"" + *currencyName + "\" is not a member of Currency");
  // Throwing here keeps an unreadable price from passing as the default of 0 coins.
  auto amount = data.GetLong("amount");
  if (!amount) throw DataError("a cost whose \"amount\" is not a number");
  Money = MoneyEntity(*currency, double(*amount));
}
