/*
 * Fills the catalogue from JSON arrays and answers lookups over it. Both loaders share one helper
 * and differ only in how an element becomes a good. Main data has to be fetched before store
 * products if its goods are to win a clash of ids.
 */
#include "store/vgoods_set.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/json.h"

namespace {

template <class Make>
void AddGoods(VGoodsSet& set, const Json& list, const char* what, Make make) {
  if (!list.is_array()) {
    engine::Debug::LogError(std::string("The ") + what + " list is not an array");
    return;
  }
  for (const auto& element : list) {
    std::shared_ptr<VGood> good;
    try {
      // A constructor reports a bad element by throwing; catching inside the loop loses that one
      // good and keeps the rest of the list.
      good = make(element);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Skipped an unreadable ") + what + ": " + e.what());
      continue;
    }
    set.MapByID.try_emplace(good->ID, good);
  }
}

}  // namespace

void VGoodsSet::FetchMainData(const Json& storeJsonData) {
  AddGoods(*this, storeJsonData, "catalogue item",
           [](const Json& j) { return std::make_shared<VGood>(j); });
}

void VGoodsSet::FetchInAppPurchasableItems(const Json& iapJsonData) {
  AddGoods(*this, iapJsonData, "store product",
           [this](const Json& j) { return std::make_shared<VGood>(j, true, this); });
}

void VGoodsSet::FetchBundleContent() {
  for (auto& [id, good] : MapByID) good->FetchBundleContent(this);
}

std::vector<std::shared_ptr<VGood>> VGoodsSet::GetVGoodsByCategory(VGoodCategory category) const {
  // A walk over the whole map, so the result keeps catalogue order and is empty when nothing
  // matches.
  std::vector<std::shared_ptr<VGood>> goods;
  for (const auto& [id, good] : MapByID)
    if (good->Category == category) goods.push_back(good);
  return goods;
}

std::vector<std::shared_ptr<VGood>> VGoodsSet::GetIAPPurchasableItems() const {
  std::vector<std::shared_ptr<VGood>> goods;
  for (const auto& [id, good] : MapByID)
    if (good->IsIapurchasable()) goods.push_back(good);
  return goods;
}

std::shared_ptr<VGood> VGoodsSet::Find(const std::string& id) const {
  auto it = MapByID.find(id);
  return it == MapByID.end() ? nullptr : it->second;
}
