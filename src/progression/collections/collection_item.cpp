/*
 * Joins a store item with the user's inventory record and equips, and derives its shard progress
 * and whether it is equipped, locked or unlocked.
 */
#include "progression/collections/collection_item.h"

#include <algorithm>

#include "account/equips.h"
#include "account/inventory_item.h"
#include "store/vgood.h"

ShardInfo::ShardInfo(const std::string& vgoodId, int32_t collected, int32_t max)
    : CollectedNumber(std::clamp(collected, 0, std::max(0, max))), MaxCollectNumber(max) {
  // The first two parts of the id name the shard: hat_red_01 and hat_red both give hatShard_red,
  // and hat alone gives hatShard_.
  const size_t first = vgoodId.find('_');
  if (first == std::string::npos) {
    ShardID = vgoodId + "Shard_";
    return;
  }
  const size_t second = vgoodId.find('_', first + 1);
  ShardID = vgoodId.substr(0, first) + "Shard_" +
            vgoodId.substr(first + 1,
                           second == std::string::npos ? std::string::npos : second - first - 1);
}

CollectionItem::CollectionItem(std::shared_ptr<VGood> vgood, std::shared_ptr<InventoryItem> item,
                               std::shared_ptr<::Equips> equips)
    : VGoodRef(std::move(vgood)),
      InventoryItemRef(item && item->Quantity > 0 ? std::move(item) : nullptr),
      Equips(std::move(equips)) {
  // NumOwned() reads InventoryItemRef, which is null for a quantity of zero or less, so such an
  // item counts 0 shards.
  if (VGoodRef) ShardInfo = ::ShardInfo(VGoodRef->ID, NumOwned(), VGoodRef->MaxShards);
}

bool CollectionItem::IsEquipped() const {
  return Equips && VGoodRef && Equips->IsEquipped(*VGoodRef);
}

bool CollectionItem::IsUnlocked() const {
  return InventoryItemRef && InventoryItemRef->UnlockState == UnlockState::unlocked;
}

bool CollectionItem::IsLocked() const {
  if (InventoryItemRef) return InventoryItemRef->UnlockState == UnlockState::locked;
  // Without an owned item, needing shards means locked. With MaxShards 0 it is then neither locked
  // nor unlocked.
  return VGoodRef && VGoodRef->MaxShards > 0;
}

int32_t CollectionItem::NumOwned() const {
  return InventoryItemRef ? InventoryItemRef->Quantity : 0;
}
