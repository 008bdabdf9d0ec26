#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/vgood_category.h"
#include "services/json.h"
#include "store/price.h"
#include "store/rarity.h"

class Reward;
class VGoodsSet;

struct VGoodBehavior {
  bool IsConsumable = false;
};

// One good of the catalogue: anything that can be owned, bought, granted or shown as a
// reward. Goods are shared: the catalogue owns them and everything else holds references.
class VGood {
 public:
  VGood() = default;
  // The item catalogue's form ("defId", "name", "category", "tags", "buyPrice", "meta",
  // "consumable"). Throws DataError (or a JSON type error) for an item that lacks a
  // required key or names an unknown currency.
  explicit VGood(const Json& jsonItem);
  // The app store's product form ("itemId", "title", "category", "priceData", "currency",
  // "items", "data", "type"); goods named by the product are looked up in `catalogue`
  // (the goods manager's catalogue when null). With isPurchasable false nothing is read.
  VGood(const Json& jsonItem, bool isPurchasable, const VGoodsSet* catalogue = nullptr);

  std::string ID;
  std::string Name;
  VGoodCategory Category = VGoodCategory::none;
  ::Rarity Rarity = Rarity::none;
  // Null when the good has no price.
  std::shared_ptr<Price> PurchasePrice;
  VGoodBehavior Behavior;
  std::vector<int32_t> StoreTabIndexes;
  // Shards that unlock the good; 0 for goods not collected in shards.
  int32_t MaxShards = 0;
  // What owning the good grants; empty (no list) when none.
  std::optional<std::vector<std::shared_ptr<Reward>>> BundleContent;
  // Loot boxes that can give the good; the catalogue load does not fill it.
  std::optional<std::vector<std::shared_ptr<VGood>>> AvailableInLootBoxes;
  int32_t DisplayPriority = 999;
  // A good the user must own before the store shows this one.
  std::optional<std::string> MustOwnVgoodID;
  bool CollectionsExcluded = false;
  // The raw metadata object, for readers of further keys; null when absent.
  std::shared_ptr<const Json> VGoodMetaData;

  // The number after the first "_" of the id ("pass_02" gives 2): the equip index and
  // sprite number. -1 for an id without one.
  int32_t IndexByCategory() const;
  bool IsIapurchasable() const;

  // Reads the main form's "bundleContent" once the catalogue holds the goods it names;
  // rewards naming unknown goods are logged and left out.
  void FetchBundleContent(const VGoodsSet* catalogue = nullptr);

  // "st01_r2_avatar": the store template id of the good's tab, rarity and category.
  std::string GetStoreID(int tabIndex) const;
  // "st01_r2_avatar_05": the same with the good's own id.
  std::string GetStoreFullID(int tabIndex) const;

 private:
  void ReadMetaData(const Json& meta, bool productForm, const VGoodsSet* catalogue);
  void MergeInGameCost(std::shared_ptr<Cost> inGameCost);
};

// The index after the first "_" of a good id; -1 when there is no number there.
int32_t IndexByCategoryOf(const std::string& vgoodId);
