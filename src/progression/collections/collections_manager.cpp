/*
 * Joins the store catalogue with the local user's inventory and equips into one CollectionItem per
 * good, grouped by category, and resets worn goods that have expired. A content request rebuilds
 * the whole map before it answers, while a lookup by id builds only the first time and otherwise
 * reads the last build. The user and the catalogue are shared globals that may be null.
 */
#include "progression/collections/collections_manager.h"

#include "account/equips.h"
#include "account/inventory.h"
#include "account/inventory_item.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/date_time.h"
#include "engine/log.h"
#include "foundation/error.h"
#include "progression/collections/collection_item.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"

void CollectionsManager::GetCollectionsContent(VGoodCategory tabCategory,
                                               CustomDelegates::CollectionsErrorDelegate del) {
  // The rebuild comes before the delegate check, so a call with an empty delegate still refreshes
  // the content.
  FetchVgoodsContent();
  if (!del) return;
  const auto found = dictCollectionContent.find(tabCategory);
  if (found == dictCollectionContent.end()) {
    const std::string text = "Error: This is no such category in the loaded store";
    engine::Debug::LogError(text);
    del(Error(ErrorType::OtherError, text), CategoryContent());
    return;
  }
  del(std::nullopt, found->second);
}

std::shared_ptr<CollectionItem> CollectionsManager::GetItemByID(const std::string& vgoodID) {
  if (!_built) FetchVgoodsContent();
  const auto& catalogue = VGoodsManager::VGoodsDefs;
  std::shared_ptr<VGood> def = catalogue ? catalogue->Find(vgoodID) : nullptr;
  if (!def) return nullptr;
  // A good the catalogue knows but the last build lacks gives null.
  const auto content = dictCollectionContent.find(def->Category);
  if (content == dictCollectionContent.end()) return nullptr;
  const auto item = content->second.find(vgoodID);
  return item == content->second.end() ? nullptr : item->second;
}

void CollectionsManager::Start() {
  InvokeRepeating("TakeOffExpiredEquips", 1, 1, [this] { TakeOffExpiredEquips(); });
}

int32_t CollectionsManager::DefaultEquipIndex(VGoodCategory category) {
  switch (category) {
    case VGoodCategory::badge:
    case VGoodCategory::frame:
    case VGoodCategory::nameEffect:
      return -1;
    default:
      return 0;
  }
}

void CollectionsManager::TakeOffExpiredEquips() {
  const auto& user = LocalUserLoader::User;
  if (!user || !user->Equips || !user->Inventory || !user->Inventory->OwnedVGoods) return;
  const DateTime now = DateTime::UtcNow();
  for (VGoodCategory category :
       {VGoodCategory::avatar, VGoodCategory::cardBg, VGoodCategory::roomBg,
        VGoodCategory::chatBubbleBg, VGoodCategory::frame, VGoodCategory::nameEffect}) {
    const int32_t worn = user->Equips->GetEquippedIndexByCategory(category);
    const int32_t fallback = DefaultEquipIndex(category);
    // The default is already worn, so there is nothing to take off and the inventory need not be
    // searched.
    if (worn == fallback) continue;
    bool expired = false;
    for (const auto& [id, item] : *user->Inventory->OwnedVGoods) {
      if (!item || !item->VGoodRef || item->VGoodRef->Category != category ||
          item->VGoodRef->IndexByCategory() != worn)
        continue;
      // The first owned good with the worn index decides. An expiry equal to now counts as
      // expired, and a worn index that matches no owned good is left as it is.
      expired = item->HasExpiry() && item->ExpiryDateUtc() <= now;
      break;
    }
    if (expired) user->Equips->UpdateEquip(category, fallback);
  }
}

void CollectionsManager::FetchVgoodsContent() {
  dictCollectionContent.clear();
  _built = true;
  const auto& catalogue = VGoodsManager::VGoodsDefs;
  const auto& user = LocalUserLoader::User;
  std::shared_ptr<Inventory> inventory = user ? user->Inventory : nullptr;
  std::shared_ptr<::Equips> equips = user ? user->Equips : nullptr;
  for (const auto& entry : EnumEntries(VGoodCategory{})) {
    // A category gets its entry even when it has no goods or the catalogue is null, so it answers
    // an empty list and not the missing-category error.
    CategoryContent content;
    if (catalogue) {
      for (const auto& good : catalogue->GetVGoodsByCategory(entry.value)) {
        std::shared_ptr<InventoryItem> item =
            inventory && inventory->OwnsAny(good->ID) ? inventory->GetOwnedItem(good->ID) : nullptr;
        content.insert_or_assign(good->ID, std::make_shared<CollectionItem>(good, item, equips));
      }
    }
    dictCollectionContent.insert_or_assign(entry.value, std::move(content));
  }
}
