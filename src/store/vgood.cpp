/*
 * Builds goods from two JSON forms, the item catalogue's and the app store product's, and answers
 * questions about their price, index and store ids. Both constructors read the id and the price
 * first and then pass the metadata to ReadMetaData, which may merge an in-game cost into that
 * price. A catalogue good's bundle names other goods, so it waits in VGoodMetaData until
 * FetchBundleContent runs with a filled catalogue. A product resolves its goods while it is being
 * built, so the catalogue has to be loaded before the products.
 */
#include "store/vgood.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/json_fields.h"
#include "engine/log.h"
#include "progression/reward.h"
#include "progression/vgood_entity.h"
#include "services/json.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"

namespace {

constexpr std::string_view kStoreTabPrefix = "storeTab_";

// Accepts only text that is a number from end to end: "02" gives 2, while "3a", an empty text or a
// value beyond 32 bits gives nothing.
std::optional<int32_t> ParseInt32(std::string_view text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A "storeTab_N" tag adds tab N; a tag whose number does not parse is logged and ignored.
void AddStoreTab(std::vector<int32_t>& tabs, const std::string& tag, const std::string& goodId) {
  // Callers pass only tags that start with "storeTab_", so the "_" is always found: "storeTab_3"
  // leaves "3".
  auto tab = ParseInt32(std::string_view(tag).substr(tag.find('_') + 1));
  if (!tab) {
    engine::Debug::LogWarning("Store tab tag " + tag + " of " + goodId + " has no tab number");
    return;
  }
  tabs.push_back(*tab);
}

// A category that is not text, or that names no member, becomes none instead of failing the whole
// good.
VGoodCategory CategoryOf(const Json& v) {
  if (!v.is_string()) return VGoodCategory::none;
  return EnumParse<VGoodCategory>(v.get<std::string>()).value_or(VGoodCategory::none);
}

bool NonEmptyObject(const Json& v) {
  return v.is_object() && !v.empty();
}

std::string TwoDigits(int value) {
  char buf[16];
  // The width is a minimum: 1 gives "01" and 123 stays "123". The buffer holds any 32-bit int.
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

}  // namespace

int32_t IndexByCategoryOf(const std::string& vgoodId) {
  auto underscore = vgoodId.find('_');
  if (underscore == std::string::npos) return -1;
  std::string_view rest = std::string_view(vgoodId).substr(underscore + 1);
  // Only the part up to the next "_" counts, so "pass_02_gold" gives 2. "pass_gold" has no number
  // there and gives -1.
  rest = rest.substr(0, rest.find('_'));
  return ParseInt32(rest).value_or(-1);
}

VGood::VGood(const Json& jsonItem) {
  using namespace jsonfields;
  // The id is read first because the warnings and errors further down name the good by it.
  ID = RequireString(jsonItem, "defId");
  Name = RequireString(jsonItem, "name");
  Category = CategoryOf(Require(jsonItem, "category"));

  const auto& tags = Require(jsonItem, "tags");
  if (tags.is_array()) {
    for (const auto& tagValue : tags) {
      if (!tagValue.is_string()) continue;
      const auto tag = tagValue.get<std::string>();
      if (tag.starts_with(kStoreTabPrefix))
        AddStoreTab(StoreTabIndexes, tag, ID);
      else if (tag == "collectionsExcluded")
        CollectionsExcluded = true;
    }
  }

  const auto& buyPrice = Require(jsonItem, "buyPrice");
  // A null or empty buyPrice leaves PurchasePrice null, so the good has no price unless the
  // metadata adds an in-game cost.
  if (NonEmptyObject(buyPrice)) PurchasePrice = std::make_shared<Price>(buyPrice);

  const auto& meta = Require(jsonItem, "meta");
  if (!meta.is_null()) {
    // The raw metadata is kept because ReadMetaData skips "bundleContent" in this form, and
    // FetchBundleContent reads it from here later.
    VGoodMetaData = std::make_shared<const Json>(meta);
    ReadMetaData(meta, false, nullptr);
  }

  Behavior.IsConsumable = RequireBool(jsonItem, "consumable");
}

VGood::VGood(const Json& jsonItem, bool isPurchasable, const VGoodsSet* catalogue) {
  // The good stays at its defaults, with an empty ID, so a caller has to know that it passed
  // false.
  if (!isPurchasable) return;
  using namespace jsonfields;
  catalogue = CatalogueOr(catalogue);
  ID = RequireString(jsonItem, "itemId");
  Name = RequireString(jsonItem, "title");
  Category = CategoryOf(Require(jsonItem, "category"));

  const auto& priceData = Require(jsonItem, "priceData");
  if (!priceData.is_null()) {
    // The store sends cents.
    double dollars = double(RequireInt64(priceData, "referencePrice")) / 100.0;
    // A referencePrice of 499 becomes 4.99 dollars. The price also gets the product's id.
    PurchasePrice = std::make_shared<Price>(RequireString(priceData, "id"), dollars);
  }

  // A product has a list from the start, even if nothing is added to it. That also makes
  // FetchBundleContent return early, so metadata rewards are not added twice.
  BundleContent.emplace();
  const auto& currencies = Require(jsonItem, "currency");
  if (NonEmptyObject(currencies)) {
    for (auto it = currencies.begin(); it != currencies.end(); ++it) {
      auto currency = EnumParse<Currency>(it.key());
      auto amount = AsInt64(it.value());
      // One unreadable entry costs only that reward; the rest of the product is still built.
      if (!currency || !amount) {
        engine::Debug::LogWarning("Product " + ID + " grants an unreadable currency " + it.key());
        continue;
      }
      BundleContent->push_back(
          std::make_shared<Reward>(std::make_shared<MoneyEntity>(*currency, double(*amount))));
    }
  }
  const auto& items = Require(jsonItem, "items");
  if (NonEmptyObject(items)) {
    for (const auto& item : items) {
      auto defId = OptString(item, "defId");
      // Without a defId or a catalogue the lookup gives null, and the item is logged and left out
      // below.
      auto good = defId && catalogue ? catalogue->Find(*defId) : nullptr;
      auto quantity = Has(item, "quantity") ? AsInt64(item.at("quantity")) : std::nullopt;
      if (!good || !quantity) {
        engine::Debug::LogWarning(
            "Product " + ID + " grants a good missing from the catalogue: " + defId.value_or("?"));
        continue;
      }
      BundleContent->push_back(std::make_shared<Reward>(
          std::make_shared<VGoodEntity>(good, *quantity, Rarity::none, 0, 0)));
    }
  }

  const auto& data = Require(jsonItem, "data");
  if (!data.is_null()) {
    VGoodMetaData = std::make_shared<const Json>(data);
    if (Has(data, "storeTabs") && data.at("storeTabs").is_array()) {
      for (const auto& tab : data.at("storeTabs")) {
        if (tab.is_string() && tab.get<std::string>().starts_with(kStoreTabPrefix))
          AddStoreTab(StoreTabIndexes, tab.get<std::string>(), ID);
      }
    }
    // This has to follow the price and the list above, because it adds to both: rewards to
    // BundleContent and the in-game cost to PurchasePrice.
    ReadMetaData(data, true, catalogue);
  }

  const auto& type = Require(jsonItem, "type");
  Behavior.IsConsumable = type.is_string() && type.get<std::string>() == "Consumable";
}

void VGood::ReadMetaData(const Json& meta, bool productForm, const VGoodsSet* catalogue) {
  using namespace jsonfields;
  if (!meta.is_object()) return;
  if (Has(meta, "rarity")) Rarity = static_cast<::Rarity>(RequireInt32(meta, "rarity"));
  if (Has(meta, "maxShards")) MaxShards = RequireInt32(meta, "maxShards");
  DisplayPriority = Has(meta, "displayPriority") ? RequireInt32(meta, "displayPriority") : 999;

  // Only products read their rewards here. While catalogue goods are being built, the goods they
  // name may not be loaded yet.
  if (productForm && Has(meta, "bundleContent") && meta.at("bundleContent").is_array()) {
    if (!BundleContent) BundleContent.emplace();
    for (const auto& rewardJson : meta.at("bundleContent")) {
      // A reward that cannot be read throws. Catching it for each entry keeps the good and its
      // other rewards.
      try {
        BundleContent->push_back(std::make_shared<Reward>(rewardJson, catalogue));
      } catch (const std::exception& e) {
        engine::Debug::LogWarning("Bundle reward of " + ID + " left out: " + e.what());
      }
    }
  }

  if (Has(meta, "inGameCost") && NonEmptyObject(meta.at("inGameCost"))) {
    const auto& inGame = meta.at("inGameCost");
    // Only the first entry of the object is used as the in-game cost.
    auto first = inGame.begin();
    auto currency = ParseMember<Currency>(first.key(), "Currency");
    auto amount = AsInt64(first.value());
    // Unlike a bad reward, a bad in-game cost throws out of the constructor, so no good is built
    // with a price that was misread.
    if (!amount) throw DataError("the in-game cost of " + ID + " is not a whole number");
    MergeInGameCost(std::make_shared<Cost>(MoneyEntity(currency, double(*amount)), CostType::inGame,
                                           std::nullopt));
  }

  if (auto mustOwn = OptString(meta, "mustOwn")) MustOwnVgoodID = *mustOwn;
}

// Without a price the in-game cost becomes the price, and without an original cost it is added
// beside the others. An original of 100 and an in-game cost of 100 in the same currency are
// treated as one cost, marked through OverriteCostToInGame. With 100 and 80 the 80 is dropped.
void VGood::MergeInGameCost(std::shared_ptr<Cost> inGameCost) {
  if (!PurchasePrice) {
    PurchasePrice = std::make_shared<Price>(std::move(inGameCost));
    return;
  }
  auto original = PurchasePrice->GetCostBy(CostType::original);
  if (!original) {
    PurchasePrice->Costs.push_back(std::move(inGameCost));
    return;
  }
  if (original->Money.Currency == inGameCost->Money.Currency &&
      original->Money.Amount == inGameCost->Money.Amount)
    PurchasePrice->OverriteCostToInGame(original);
  // A differing in-game cost is dropped: the list price stands.
}

int32_t VGood::IndexByCategory() const {
  return IndexByCategoryOf(ID);
}

// One cost with a store product id is enough, and it sends the whole purchase through the device's
// store in VGoodsManager::Buy.
bool VGood::IsIapurchasable() const {
  if (!PurchasePrice) return false;
  for (const auto& cost : PurchasePrice->Costs)
    if (cost && cost->IapId) return true;
  return false;
}

void VGood::FetchBundleContent(const VGoodsSet* catalogue) {
  // Runs at most once for each good: a list that already exists, even an empty one, is left alone.
  if (!VGoodMetaData || BundleContent) return;
  const auto& meta = *VGoodMetaData;
  if (!jsonfields::Has(meta, "bundleContent")) return;
  // Done before the loop, so that each reward is looked up in the same catalogue.
  catalogue = CatalogueOr(catalogue);
  BundleContent.emplace();
  const auto& list = meta.at("bundleContent");
  if (!list.is_array()) return;
  for (const auto& rewardJson : list) {
    try {
      BundleContent->push_back(std::make_shared<Reward>(rewardJson, catalogue));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("Bundle reward of " + ID + " left out: " + e.what());
    }
  }
}

std::string VGood::GetStoreID(int tabIndex) const {
  return "st" + TwoDigits(tabIndex) + "_r" + std::to_string(int(Rarity)) + "_" +
         std::string(EnumToString(Category));
}

std::string VGood::GetStoreFullID(int tabIndex) const {
  return "st" + TwoDigits(tabIndex) + "_r" + std::to_string(int(Rarity)) + "_" + ID;
}
