/*
 * Builds a user's goods from saved data and keeps them in step with grants, purchases and
 * spending. Items sit in a dictionary keyed by the definition's ID. The grant, purchase and
 * decrement methods change the quantity first, let RemoveIfEmpty drop an item left at 0 or less,
 * and raise OnInventoryUpdated last, so listeners see the final state. Queries treat a missing
 * dictionary as an empty inventory. Bundle questions start from the catalogue definition and check
 * its shard goods against the items owned here.
 */
#include "account/inventory.h"

#include <algorithm>
#include <climits>

#include "account/local_user_loader.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/log.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/vgood_entity.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"

Inventory::Inventory(const BCGSData& data, const VGoodsSet* catalogue) {
  catalogue = CatalogueOr(catalogue);
  // Created before the list is looked at, so data without "items" gives an empty dictionary rather
  // than none.
  OwnedVGoods.emplace();
  auto items = data.GetObjectList("items");
  if (!items) return;
  for (const auto& element : *items) {
    auto map = element.AsMap();
    if (!map) throw DataError("an inventory item that is not an object");
    BCGSData item(*map);
    auto defId = item.GetString("defId").value_or("");
    auto definition = catalogue ? catalogue->Find(defId) : nullptr;
    if (!definition) {
      // An item of a good the catalogue no longer lists cannot be shown or used; the rest
      // of the inventory still loads.
      engine::Debug::LogWarning("Inventory item " + defId + " is not in the catalogue");
      continue;
    }
    // The item's constructor throws DataError on a bad "quantity", and nothing here catches it, so
    // one such element fails the whole load, unlike an unknown good.
    auto owned = std::make_shared<InventoryItem>(definition, item);
    // Two elements with the same good do not add up: the later one replaces the earlier.
    OwnedVGoods->insert_or_assign(definition->ID, std::move(owned));
  }
}

Inventory::ItemMap& Inventory::Items() {
  if (!OwnedVGoods) OwnedVGoods.emplace();
  return *OwnedVGoods;
}

void Inventory::RemoveIfEmpty(const std::string& vgoodId) {
  // Looks the item up afresh by ID, so callers need not keep an iterator across calls that may
  // change the dictionary.
  if (!OwnedVGoods) return;
  auto it = OwnedVGoods->find(vgoodId);
  if (it != OwnedVGoods->end() && it->second->Quantity <= 0) OwnedVGoods->erase(vgoodId);
}

void Inventory::UpdateVGoodBy(const VGoodEntity& vgoodEntity) {
  const auto& def = vgoodEntity.VGoodDef;
  if (!def) {
    engine::Debug::LogError("A granted good without a definition was ignored");
    return;
  }
  const int32_t amount = CountOf(vgoodEntity.Amount);
  auto& items = Items();
  auto it = items.find(def->ID);
  if (it != items.end()) {
    auto& item = *it->second;
    // The order matters. The unlock state is worked out from the new quantity, and a timed grant
    // then sets it to unlocked; run the other way round, UpdateUnlockState would overwrite that
    // with none or locked.
    item.UpdateQuantity(amount);
    item.UpdateUnlockState();
    item.UpdateExpiryData(vgoodEntity.ExpiryMins);
    item.UpdateStackableExpiryData(vgoodEntity.StackableExpiryMins);
    // Read after the expiry calls because they can unlock the item. Topping up a good that is
    // already unlocked marks it new again.
    item.IsNew = item.UnlockState == UnlockState::unlocked;
  } else {
    items.insert_or_assign(def->ID,
                           std::make_shared<InventoryItem>(def, amount, vgoodEntity.ExpiryMins,
                                                           vgoodEntity.StackableExpiryMins));
  }
  RemoveIfEmpty(def->ID);
  LocalUserLoader::OnInventoryUpdated.Invoke();
}

void Inventory::UpdateVGoodBy(const std::string& userItemId, const std::shared_ptr<VGood>& vgoodDef,
                              int32_t amount) {
  if (!vgoodDef) {
    engine::Debug::LogError("A bought good without a definition was ignored");
    return;
  }
  auto& items = Items();
  std::shared_ptr<InventoryItem> item;
  // An owned item keeps its own UserItemID, expiry and new mark; userItemId is used just for a
  // newly made item.
  if (auto it = items.find(vgoodDef->ID); it != items.end()) {
    item = it->second;
    item->UpdateQuantity(amount);
    item->UpdateUnlockState();
  } else {
    item = std::make_shared<InventoryItem>(userItemId, vgoodDef, amount, 0, 0);
    items.insert_or_assign(vgoodDef->ID, item);
  }
  // A shard good still locked grants no bundle. With MaxShards 10, a purchase that brings the
  // quantity to 9 stops here, and one that brings it to 10 goes on to the bundle.
  if ((item->UnlockState == UnlockState::unlocked || item->UnlockState == UnlockState::none) &&
      vgoodDef->BundleContent && !vgoodDef->BundleContent->empty()) {
    // Granting may change this inventory (goods of the bundle), so the item is looked up
    // again afterwards rather than held through an iterator.
    RewardManager::Reward(*vgoodDef->BundleContent, nullptr);
  }
  RemoveIfEmpty(vgoodDef->ID);
  LocalUserLoader::OnInventoryUpdated.Invoke();
}

void Inventory::DecrementVGoodBy(const std::string& vgoodId, int32_t positiveAmount) {
  if (!OwnedVGoods) return;
  auto it = OwnedVGoods->find(vgoodId);
  if (it == OwnedVGoods->end()) return;
  auto& quantity = it->second->Quantity;
  // Subtracts in 64 bits and clamps, since the 32-bit difference could overflow.
  quantity = int32_t(std::clamp<int64_t>(int64_t(quantity) - positiveAmount, INT32_MIN, INT32_MAX));
  RemoveIfEmpty(vgoodId);
  LocalUserLoader::OnInventoryUpdated.Invoke();
}

int32_t Inventory::GetOwnedQuantity(const std::string& vGoodID) const {
  auto item = GetOwnedItem(vGoodID);
  return item ? item->Quantity : 0;
}

std::shared_ptr<InventoryItem> Inventory::GetOwnedItem(const std::string& vGoodID) const {
  if (!OwnedVGoods) return nullptr;
  auto it = OwnedVGoods->find(vGoodID);
  return it == OwnedVGoods->end() ? nullptr : it->second;
}

// A good without shards has the state none and so answers false here, unless an expiry has
// unlocked it.
bool Inventory::IsItemUnlocked(const std::string& vGoodID) const {
  auto item = GetOwnedItem(vGoodID);
  return item && item->UnlockState == UnlockState::unlocked;
}

bool Inventory::IsUnlockableItem(const std::string& vGoodID) const {
  auto item = GetOwnedItem(vGoodID);
  return item &&
         (item->UnlockState == UnlockState::locked || item->UnlockState == UnlockState::unlocked);
}

// Walks the bundle content of the good's definition in order, skipping rewards that are
// not goods: a shard good the user has not unlocked ends the walk (empty result); every
// good whose MaxShards is not 0 is counted.
std::optional<std::pair<size_t, size_t>> Inventory::WalkBundle(const std::string& vGoodID,
                                                               const VGoodsSet* catalogue) const {
  catalogue = CatalogueOr(catalogue);
  auto def = catalogue ? catalogue->Find(vGoodID) : nullptr;
  // An unknown good and one without bundle content give the same empty result as a locked shard
  // good.
  if (!def || !def->BundleContent) return std::nullopt;
  size_t counted = 0;
  for (const auto& reward : *def->BundleContent) {
    if (!reward || reward->Type != RewardType::vgood) continue;
    auto* entity = dynamic_cast<const VGoodEntity*>(reward->Entity.get());
    if (!entity || !entity->VGoodDef) continue;
    const auto& good = *entity->VGoodDef;
    // IsItemUnlocked is false for goods not owned at all, so a shard good never collected also
    // ends the walk.
    if (good.MaxShards > 0 && !IsItemUnlocked(good.ID)) return std::nullopt;
    if (good.MaxShards != 0) ++counted;
  }
  // The size includes the rewards skipped above. A bundle of one non-good reward and two unlocked
  // shard goods gives 2 and 3, so IsBundleContentUnlocked is true and IsAllBundleContentUnlocked
  // is false.
  return std::make_pair(counted, def->BundleContent->size());
}

bool Inventory::IsBundleContentUnlocked(const std::string& vGoodID,
                                        const VGoodsSet* catalogue) const {
  auto walk = WalkBundle(vGoodID, catalogue);
  return walk && walk->first > 0;
}

bool Inventory::IsAllBundleContentUnlocked(const std::string& vGoodID,
                                           const VGoodsSet* catalogue) const {
  auto walk = WalkBundle(vGoodID, catalogue);
  // The size check keeps an empty bundle, where 0 equals 0, from counting as fully unlocked.
  return walk && walk->second > 0 && walk->first == walk->second;
}

std::vector<std::shared_ptr<InventoryItem>> Inventory::GetOwnedItemsOfCategory(
    VGoodCategory categ) const {
  std::vector<std::shared_ptr<InventoryItem>> owned;
  if (!OwnedVGoods) return owned;
  for (const auto& [id, item] : *OwnedVGoods)
    if (item->VGoodRef && item->VGoodRef->Category == categ &&
        item->UnlockState != UnlockState::locked)
      owned.push_back(item);
  return owned;
}

int32_t Inventory::GetOwnedNumberOfCategory(VGoodCategory categ) const {
  // Summed in 64 bits and clamped at the end: two items of 2,000,000,000 units give 2,147,483,647
  // instead of wrapping to a negative number.
  int64_t total = 0;
  if (OwnedVGoods)
    for (const auto& [id, item] : *OwnedVGoods)
      if (item->VGoodRef && item->VGoodRef->Category == categ) total += item->Quantity;
  return int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

bool Inventory::HasNewUnlockedItems() const {
  if (OwnedVGoods)
    for (const auto& [id, item] : *OwnedVGoods)
      if (item->IsNew) return true;
  return false;
}

bool Inventory::HasNewUnlockedItemsOfCategory(VGoodCategory categ) const {
  if (OwnedVGoods)
    for (const auto& [id, item] : *OwnedVGoods)
      if (item->IsNew && item->VGoodRef && item->VGoodRef->Category == categ) return true;
  return false;
}

void Inventory::MarkCategoryItemsOld(VGoodCategory categ) {
  if (OwnedVGoods)
    for (auto& [id, item] : *OwnedVGoods)
      if (item->IsNew && item->VGoodRef && item->VGoodRef->Category == categ) item->IsNew = false;
  LocalUserLoader::OnInventoryUpdated.Invoke();
}

TimeSpan Inventory::GetTimeLeftTilVIP() const {
  auto ticket = GetOwnedItem(kVipTicketId);
  if (!ticket) {
    engine::Debug::LogError("The VIP ticket is not owned");
    return TimeSpan::Zero();
  }
  // Both sides are on the UTC clock. A ticket without an expiry holds the year 1 date, so its
  // result is hugely negative.
  return ticket->ExpiryDateUtc() - DateTime::UtcNow();
}
