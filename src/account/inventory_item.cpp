/*
 * Keeps the quantity, shard state and expiry of one owned good consistent with each other. Each
 * constructor stores the quantity, works out the unlock state from it, and applies expiries after
 * that, because a timed expiry overrides the shard count. Later changes through the update methods
 * need the same order.
 */
#include "account/inventory_item.h"

#include <algorithm>
#include <limits>

#include "data/data_error.h"
#include "data/dates_helper.h"
#include "store/vgood.h"

namespace {
// The sum of two 32-bit values always fits in 64 bits, so clamping afterwards is enough to stop a
// wrap-around.
int32_t AddClamped(int32_t a, int64_t b) {
  return int32_t(std::clamp<int64_t>(int64_t(a) + b, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}
}  // namespace

InventoryItem::InventoryItem(std::shared_ptr<VGood> definition, const BCGSData& item)
    : VGoodRef(std::move(definition)) {
  UserItemID = item.GetString("itemId").value_or("");
  GifterUserID = item.GetString("giftedFrom").value_or("");
  if (!item.ContainsKey("quantity")) throw DataError("an inventory item without \"quantity\"");
  auto quantity = item.GetInt("quantity");
  if (!quantity) throw DataError("an inventory item whose \"quantity\" is not a whole number");
  Quantity = *quantity;
  // Must be set before the two updates below, which read "unlocked" and "expiryDate" from it.
  if (auto meta = item.GetBCGSData("itemData")) userMeta = *meta;
  UpdateUnlockState();
  UpdateExpiryData();
}

InventoryItem::InventoryItem(std::shared_ptr<VGood> definition, int32_t quantity,
                             int32_t expiryMins, int32_t stackableExpiryMins)
    : VGoodRef(std::move(definition)), Quantity(quantity) {
  UpdateUnlockState();
  UpdateExpiryData(expiryMins);
  UpdateStackableExpiryData(stackableExpiryMins);
  // Comes last because UpdateExpiryData may have unlocked the item.
  IsNew = UnlockState == UnlockState::unlocked;
}

InventoryItem::InventoryItem(std::string userItemId, std::shared_ptr<VGood> definition,
                             int32_t quantity, int32_t expiryMins, int32_t stackableExpiryMins)
    : UserItemID(std::move(userItemId)), VGoodRef(std::move(definition)), Quantity(quantity) {
  UpdateUnlockState();
  UpdateExpiryData(expiryMins);
  UpdateStackableExpiryData(stackableExpiryMins);
}

void InventoryItem::UpdateQuantity(int32_t amount) {
  Quantity = AddClamped(Quantity, amount);
}

void InventoryItem::UpdateUnlockState() {
  const int32_t maxShards = VGoodRef ? VGoodRef->MaxShards : 0;
  // Checked first, so the data's "unlocked" flag has no effect on a good without shards.
  if (maxShards <= 0) {
    UnlockState = UnlockState::none;
    return;
  }
  if (userMeta && userMeta->ContainsKey("unlocked") && userMeta->GetInt("unlocked") == 1) {
    UnlockState = UnlockState::unlocked;
    return;
  }
  // With MaxShards 10, a quantity of 9 is locked and 10 is unlocked.
  UnlockState = Quantity < maxShards ? UnlockState::locked : UnlockState::unlocked;
}

void InventoryItem::UpdateExpiryData(int32_t expiryMins) {
  if (expiryMins <= 0) return;
  // Replaces a running expiry instead of extending it; UpdateStackableExpiryData is the one that
  // extends.
  ExpiryDate = DateTime::Now() + TimeSpan::FromMinutes(expiryMins);
  UnlockState = UnlockState::unlocked;
}

void InventoryItem::UpdateExpiryData() {
  if (!userMeta || !userMeta->ContainsKey("expiryDate")) return;
  auto expiry = userMeta->GetLong("expiryDate");
  if (!expiry || *expiry <= 0) return;
  ExpiryDate = Utilities::Dates::DatesHelper::CalcLocalDateOutOfTicks(*expiry, DateTimeKind::Local);
  UnlockState = UnlockState::unlocked;
}

void InventoryItem::UpdateStackableExpiryData(int32_t stackableExpiryMins) {
  if (stackableExpiryMins <= 0) return;
  const DateTime now = DateTime::UtcNow();
  // With 10 minutes left, adding 30 gives 40; an expiry already past gives 30 from now. The year 1
  // date of NoExpiry also counts as past. The unlock state is left alone.
  if (ExpiryDateUtc() < now) ExpiryDate = now.ToLocalTime();
  ExpiryDate = ExpiryDate + TimeSpan::FromMinutes(stackableExpiryMins);
}

void InventoryItem::UpdateNewState(bool isNew) {
  IsNew = isNew && UnlockState == UnlockState::unlocked;
}
