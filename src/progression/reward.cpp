/*
 * Converts rewards between data objects, JSON and typed entities, and builds the ids their
 * displays are found by. The two data constructors read their own format into one RewardFields,
 * and MakeEntity then applies the same checks to both and throws DataError when a needed field is
 * absent. ToJSON writes the keys that the JSON constructor reads, so a reward can make the round
 * trip. The id methods choose by Type and then check the entity's real class.
 */
#include "progression/reward.h"

#include <nlohmann/json.hpp>

#include "data/bcgs_data.h"
#include "data/json_fields.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "services/json.h"
#include "store/money_entity.h"
#include "store/vgoods_manager.h"

namespace {

// The keys of a reward object as both readers see them.
struct RewardFields {
  // Optional, so that MakeEntity can tell an absent key from an empty string or an amount of 0.
  // The numbers below have no such state: absent means 0.
  std::optional<std::string> statCategory, currency, itemId;
  std::optional<int64_t> amount;
  int32_t rarity = 0, expiryMins = 0, stackableExpiryMins = 0;
};

std::shared_ptr<VirtualEntity> MakeEntity(RewardType type, const RewardFields& f,
                                          const VGoodsSet* catalogue) {
  // Checked before the kind, as each of them needs an amount. An amount of 0 is present and
  // passes.
  if (!f.amount) throw DataError("a reward without a whole \"amount\"");
  switch (type) {
    case RewardType::stats: {
      if (!f.statCategory) throw DataError("a stats reward without \"statCategory\"");
      auto category = jsonfields::ParseMember<StatsCategory>(*f.statCategory, "StatsCategory");
      return std::make_shared<StatsEntity>(category, *f.amount, f.expiryMins);
    }
    case RewardType::money: {
      if (!f.currency) throw DataError("a money reward without \"currency\"");
      auto currency = jsonfields::ParseMember<Currency>(*f.currency, "Currency");
      // A money entity gets no expiry, which is why the constructors do not read "expiryMins" for
      // money.
      return std::make_shared<MoneyEntity>(currency, double(*f.amount));
    }
    case RewardType::vgood: {
      if (!f.itemId) throw DataError("a good reward without \"itemId\"");
      // The fallback may still yield no catalogue; that ends in the same error as an unknown good.
      catalogue = CatalogueOr(catalogue);
      auto good = catalogue ? catalogue->Find(*f.itemId) : nullptr;
      if (!good) throw DataError("the catalogue has no good " + *f.itemId);
      return std::make_shared<VGoodEntity>(good, *f.amount, static_cast<Rarity>(f.rarity),
                                           f.expiryMins, f.stackableExpiryMins);
    }
  }
  // Reached only by a value outside the enum, which a type parsed by name cannot have.
  return nullptr;
}

// Absent gives 0, but a key that is present without a whole number throws, so bad data is not
// taken for "no expiry".
int32_t OptionalInt(const BCGSData& data, std::string_view key) {
  if (!data.ContainsKey(key)) return 0;
  auto value = data.GetInt(key);
  if (!value) throw DataError("\"" + std::string(key) + "\" is not a whole number");
  return *value;
}

}  // namespace

// The tests read Entity because vEntity has been moved from. A dynamic_cast of a null pointer
// gives null, so a null entity falls through to vgood.
Reward::Reward(std::shared_ptr<VirtualEntity> vEntity) : Entity(std::move(vEntity)) {
  if (dynamic_cast<MoneyEntity*>(Entity.get()))
    Type = RewardType::money;
  else if (dynamic_cast<StatsEntity*>(Entity.get()))
    Type = RewardType::stats;
  else
    Type = RewardType::vgood;
}

Reward::Reward(const BCGSData& gSData, const VGoodsSet* catalogue) {
  auto typeName = gSData.GetString("type");
  auto type = typeName ? EnumParse<RewardType>(*typeName) : std::nullopt;
  // Leaves before the other keys are read, so an unknown type with a malformed amount still gives
  // an entity-less reward and no exception.
  if (!type) return;
  RewardFields f;
  f.statCategory = gSData.GetString("statCategory");
  f.currency = gSData.GetString("currency");
  f.itemId = gSData.GetString("itemId");
  // If the key is there but GetLong finds no value, amount stays empty and MakeEntity throws as it
  // does for a missing key.
  if (gSData.ContainsKey("amount")) f.amount = gSData.GetLong("amount");
  // Fields that a kind does not use are not read, so a malformed "rarity" cannot fail a stats or
  // money reward.
  if (*type != RewardType::money) {
    f.expiryMins = OptionalInt(gSData, "expiryMins");
    if (*type == RewardType::vgood) {
      f.rarity = OptionalInt(gSData, "rarity");
      f.stackableExpiryMins = OptionalInt(gSData, "stackableExpiryMins");
    }
  }
  Entity = MakeEntity(*type, f, catalogue);
  Type = *type;
}

Reward::Reward(const Json& jsonData, const VGoodsSet* catalogue) {
  using namespace jsonfields;
  // A missing key throws here, while a "type" that is not a string, such as 3, ends like an
  // unknown name: no entity.
  const auto& typeValue = Require(jsonData, "type");
  auto type =
      typeValue.is_string() ? EnumParse<RewardType>(typeValue.get<std::string>()) : std::nullopt;
  if (!type) return;
  RewardFields f;
  f.statCategory = OptString(jsonData, "statCategory");
  f.currency = OptString(jsonData, "currency");
  f.itemId = OptString(jsonData, "itemId");
  if (Has(jsonData, "amount")) f.amount = AsInt64(jsonData.at("amount"));
  if (*type != RewardType::money) {
    f.expiryMins = OptInt32(jsonData, "expiryMins", 0);
    if (*type == RewardType::vgood) {
      f.rarity = OptInt32(jsonData, "rarity", 0);
      f.stackableExpiryMins = OptInt32(jsonData, "stackableExpiryMins", 0);
    }
  }
  Entity = MakeEntity(*type, f, catalogue);
  Type = *type;
}

// Type and Entity are public and can disagree, so each case checks the class. A mismatch, a null
// entity or a good without a definition ends at "none".
std::string Reward::CategoryID() const {
  switch (Type) {
    case RewardType::vgood:
      if (auto* good = dynamic_cast<const VGoodEntity*>(Entity.get()); good && good->VGoodDef)
        return std::string(EnumToString(good->VGoodDef->Category));
      break;
    case RewardType::money:
      if (auto* money = dynamic_cast<const MoneyEntity*>(Entity.get()))
        return std::string(EnumToString(money->Currency));
      break;
    case RewardType::stats:
      if (auto* stats = dynamic_cast<const StatsEntity*>(Entity.get()))
        return std::string(EnumToString(stats->StatsCategory));
      break;
  }
  return "none";
}

// A good without a definition falls back to CategoryID, which then returns "none".
std::string Reward::FullCategoryID() const {
  if (Type == RewardType::vgood)
    if (auto* good = dynamic_cast<const VGoodEntity*>(Entity.get()); good && good->VGoodDef)
      return good->VGoodDef->ID;
  return CategoryID();
}

// Without an entity the rarity counts as 0 and the category is "none", giving "reward_r0_none".
std::string Reward::GetRewardID() const {
  int rarity = Entity ? int(Entity->Rarity) : 0;
  return "reward_r" + std::to_string(rarity) + "_" + CategoryID();
}

std::string Reward::GetRewardFullID() const {
  int rarity = Entity ? int(Entity->Rarity) : 0;
  return "reward_r" + std::to_string(rarity) + "_" + FullCategoryID();
}

// A reward of 100 coins gives {"type":"money","currency":"coins","amount":100}. Expiry and rarity
// are left out for money because the constructors ignore them there.
Json Reward::ToJSON() const {
  if (!Entity) return nullptr;
  Json j;
  j["type"] = std::string(EnumToString(Type));
  switch (Type) {
    case RewardType::money:
      if (auto* money = dynamic_cast<const MoneyEntity*>(Entity.get()))
        j["currency"] = std::string(EnumToString(money->Currency));
      break;
    case RewardType::stats:
      if (auto* stats = dynamic_cast<const StatsEntity*>(Entity.get()))
        j["statCategory"] = std::string(EnumToString(stats->StatsCategory));
      j["expiryMins"] = Entity->ExpiryMins;
      break;
    case RewardType::vgood:
      // The constructors look this id up in the catalogue, so the reading side needs a catalogue
      // that holds the good.
      j["itemId"] = Entity->ID;
      j["rarity"] = int(Entity->Rarity);
      j["expiryMins"] = Entity->ExpiryMins;
      j["stackableExpiryMins"] = Entity->StackableExpiryMins;
      break;
  }
  // Written for each kind, because reading back without an amount throws.
  j["amount"] = CountOf(Entity->Amount);
  return j;
}
