#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "data/bcgs_data.h"
#include "data/date_time.h"
#include "data/enum_names.h"

class VGood;

enum class UnlockState : int32_t {
  none = 0,    // the good has no shards
  locked = 1,  // shards collected, fewer than needed
  unlocked = 2,
};

inline constexpr std::array<EnumEntry<UnlockState>, 3> kUnlockStateEntries{{
    ENUM_ENTRY(UnlockState, none),
    ENUM_ENTRY(UnlockState, locked),
    ENUM_ENTRY(UnlockState, unlocked),
}};

constexpr std::span<const EnumEntry<UnlockState>> EnumEntries(UnlockState) {
  return kUnlockStateEntries;
}

// One owned good: how many, its shard state, an optional expiry and whether it is new
// (unlocked and not yet seen).
//
// ExpiryDate is a local date-time. Every comparison with "now" is made on the UTC clock
// after converting it, and an expiry that arrives as UTC milliseconds is shifted to local
// time, so the time zone never moves an expiry.
class InventoryItem {
 public:
  // The expiry of a permanent good: the earliest date there is.
  static DateTime NoExpiry() { return DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Local); }

  // From an "items" element: "itemId", "giftedFrom", "quantity" (required: DataError
  // without it) and "itemData" ({"unlocked": 1, "expiryDate": ms since 1970 UTC}).
  InventoryItem(std::shared_ptr<VGood> definition, const BCGSData& item);
  // A good granted locally; new when it is unlocked.
  InventoryItem(std::shared_ptr<VGood> definition, int32_t quantity, int32_t expiryMins,
                int32_t stackableExpiryMins);
  // A good bought into the back end's item store; not marked new.
  InventoryItem(std::string userItemId, std::shared_ptr<VGood> definition, int32_t quantity,
                int32_t expiryMins, int32_t stackableExpiryMins);

  std::string UserItemID;
  std::shared_ptr<VGood> VGoodRef;
  // How many are owned; for shard goods, the shards collected.
  int32_t Quantity = 0;
  std::string GifterUserID;
  ::UnlockState UnlockState = UnlockState::none;
  DateTime ExpiryDate = NoExpiry();
  // The item's "itemData"; empty for items created locally.
  std::optional<BCGSData> userMeta;
  bool IsNew = false;

  void UpdateQuantity(int32_t amount);
  void UpdateUnlockState();
  // Expires `expiryMins` from now (and unlocks) when above 0.
  void UpdateExpiryData(int32_t expiryMins);
  // The expiry from the item data's "expiryDate", when above 0 (and unlocks).
  void UpdateExpiryData();
  // Adds the minutes to a running expiry, or restarts an expired one from now.
  void UpdateStackableExpiryData(int32_t stackableExpiryMins);
  void UpdateNewState(bool isNew);

  bool HasExpiry() const { return ExpiryDate != NoExpiry(); }
  // ExpiryDate on the UTC clock.
  DateTime ExpiryDateUtc() const { return ExpiryDate.ToUniversalTime(); }
};
