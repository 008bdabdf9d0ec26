#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/inventory_item.h"
#include "data/ordered_map.h"
#include "data/time_span.h"
#include "data/vgood_category.h"

class BCGSData;
class VGood;
class VGoodEntity;
class VGoodsSet;

// The goods a user owns. Every change raises OnInventoryUpdated.
class Inventory {
 public:
  using ItemMap = OrderedMap<std::string, std::shared_ptr<InventoryItem>>;

  // No dictionary until the first grant creates one.
  Inventory() = default;
  // The "inventory" section: {"items": [{"defId", "itemId", "giftedFrom", "quantity",
  // "itemData"}, ...]}, each definition taken from `catalogue` (the goods manager's when
  // null). An item the catalogue does not know is logged and left out; an item without
  // "quantity" throws DataError.
  explicit Inventory(const BCGSData& data, const VGoodsSet* catalogue = nullptr);

  std::optional<ItemMap> OwnedVGoods;

  // Grants a good: adds to an owned one (refreshing its shard state, expiries and new mark)
  // or adds a new item; an item left at 0 or less is removed.
  void UpdateVGoodBy(const VGoodEntity& vgoodEntity);
  // A good bought into the back end's item store. When the good is unlocked (or has no
  // shards) its bundle content is granted to the signed-in user.
  void UpdateVGoodBy(const std::string& userItemId, const std::shared_ptr<VGood>& vgoodDef,
                     int32_t amount);
  // Takes units of an owned good away; a good not owned changes and raises nothing.
  void DecrementVGoodBy(const std::string& vgoodId, int32_t positiveAmount);

  int32_t GetOwnedQuantity(const std::string& vGoodID) const;
  bool OwnsAny(const std::string& vgoodId) const { return GetOwnedQuantity(vgoodId) > 0; }
  std::shared_ptr<InventoryItem> GetOwnedItem(const std::string& vGoodID) const;
  bool IsItemUnlocked(const std::string& vGoodID) const;
  // Whether the owned good is collected in shards; false for a good not owned.
  bool IsUnlockableItem(const std::string& vGoodID) const;
  // Bundle walks over the catalogue definition of the good (see the .cpp).
  bool IsBundleContentUnlocked(const std::string& vGoodID,
                               const VGoodsSet* catalogue = nullptr) const;
  bool IsAllBundleContentUnlocked(const std::string& vGoodID,
                                  const VGoodsSet* catalogue = nullptr) const;
  // Owned items of the category, leaving out shard goods still locked, in dictionary order.
  std::vector<std::shared_ptr<InventoryItem>> GetOwnedItemsOfCategory(VGoodCategory categ) const;
  // Units owned in the category, locked shard goods included.
  int32_t GetOwnedNumberOfCategory(VGoodCategory categ) const;
  bool HasNewUnlockedItems() const;
  bool HasNewUnlockedItemsOfCategory(VGoodCategory categ) const;
  // Clears the new mark of the category's items; raises OnInventoryUpdated even when
  // nothing was new.
  void MarkCategoryItemsOld(VGoodCategory categ);
  // Time from now (UTC) until the VIP ticket expires; negative once expired. Zero (logged)
  // when the ticket is not owned.
  TimeSpan GetTimeLeftTilVIP() const;

  static constexpr const char* kVipTicketId = "ticket_08";

 private:
  ItemMap& Items();
  void RemoveIfEmpty(const std::string& vgoodId);
  // The count of shard goods of the bundle walked before a locked one, with the bundle's
  // size; empty when the walk stops at a shard good that is not unlocked.
  std::optional<std::pair<size_t, size_t>> WalkBundle(const std::string& vGoodID,
                                                      const VGoodsSet* catalogue) const;
};
