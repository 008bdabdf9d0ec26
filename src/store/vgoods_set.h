#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/ordered_map.h"
#include "services/json.h"
#include "store/vgood.h"

// The catalogue: every good by id, in the order the goods were added.
class VGoodsSet {
 public:
  VGoodsSet() = default;

  OrderedMap<std::string, std::shared_ptr<VGood>> MapByID;

  // Adds a good of the main form per element of the array; the first good with an id
  // wins. An element that cannot be read is logged and skipped.
  void FetchMainData(const Json& storeJsonData);
  // The same for the app store's products; a product whose id is already present is dropped.
  void FetchInAppPurchasableItems(const Json& iapJsonData);
  void FetchBundleContent();

  std::vector<std::shared_ptr<VGood>> GetVGoodsByCategory(VGoodCategory category) const;
  std::vector<std::shared_ptr<VGood>> GetIAPPurchasableItems() const;
  // The good with that id, or null.
  std::shared_ptr<VGood> Find(const std::string& id) const;
};
