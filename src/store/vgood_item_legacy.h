#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "data/enum_names.h"
#include "data/vgood_category.h"
#include "store/rarity.h"

// Currencies of the older store.
enum class Currency_LEGACY : int32_t {
  coins = 0,
  gems = 1,
  energy = 2,
  ducks = 3,
  ads = 4,
  dates = 5,
  sheeps = 6,
  none = 7,
};
inline constexpr std::array<EnumEntry<Currency_LEGACY>, 8> kCurrencyLegacyNames{{
    ENUM_ENTRY(Currency_LEGACY, coins),
    ENUM_ENTRY(Currency_LEGACY, gems),
    ENUM_ENTRY(Currency_LEGACY, energy),
    ENUM_ENTRY(Currency_LEGACY, ducks),
    ENUM_ENTRY(Currency_LEGACY, ads),
    ENUM_ENTRY(Currency_LEGACY, dates),
    ENUM_ENTRY(Currency_LEGACY, sheeps),
    ENUM_ENTRY(Currency_LEGACY, none),
}};
constexpr std::span<const EnumEntry<Currency_LEGACY>> EnumEntries(Currency_LEGACY) {
  return kCurrencyLegacyNames;
}

// An item of the older store: the older back end's short code, its category and tier.
class VGoodItem_LEGACY {
 public:
  explicit VGoodItem_LEGACY(std::string id) : ID(std::move(id)) {}
  VGoodItem_LEGACY(std::string id, VGoodCategory category, Rarity tier)
      : ID(std::move(id)), Category(category), Tier(tier) {}
  virtual ~VGoodItem_LEGACY() = default;

  std::string ID;
  VGoodCategory Category = VGoodCategory::none;
  Rarity Tier = Rarity::none;

  // The integer after the first "_" of the id; -1 without one.
  int32_t GetVgoodIndex() const;
  bool IsAvatarPack() const { return ID.starts_with("avatarPack_"); }
  bool IsRoomBg() const { return ID.starts_with("roomBg_"); }
  // Begins with the card backs' id prefix.
  bool IsCardBg() const;
  bool IsChatBubbleBg() const { return ID.starts_with("chatBubbleBg_"); }
};

// An item of a bundle of the older store, with its quantity.
class BundleItem_LEGACY : public VGoodItem_LEGACY {
 public:
  // The category is the member named by the id's part before its first "_" (none when no
  // member has that exact name).
  BundleItem_LEGACY(std::string id, int32_t qty);
  int32_t Quantity = 0;
};
