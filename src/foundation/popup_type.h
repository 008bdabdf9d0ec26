/*
 * Defines the keys by which popups are requested and the tables that give their names as text. A
 * new value needs an entry in its enum and in the matching table.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// The generic popups, one template and one instance each.
enum class PopupType : int32_t {
  Loading = 0,
  Error = 1,
  Question = 2,
  Message = 3,
  ForcedMsg = 4,
  Password = 5,
  Notification = 6,
  SimpleLoading = 7,
  MiniInfo = 8,
  SmallCongrats = 9,
  BigCongrats = 10,
  LevelUp = 11,
  UnderMaintenance = 12,
  VipPromotion = 13,
  MiniInfoCup = 14,
  PhotoContent = 15,
};
// The popup manager's log messages turn types into text with EnumToString.
inline constexpr EnumEntry<PopupType> kPopupTypeNames[] = {
    ENUM_ENTRY(PopupType, Loading),          ENUM_ENTRY(PopupType, Error),
    ENUM_ENTRY(PopupType, Question),         ENUM_ENTRY(PopupType, Message),
    ENUM_ENTRY(PopupType, ForcedMsg),        ENUM_ENTRY(PopupType, Password),
    ENUM_ENTRY(PopupType, Notification),     ENUM_ENTRY(PopupType, SimpleLoading),
    ENUM_ENTRY(PopupType, MiniInfo),         ENUM_ENTRY(PopupType, SmallCongrats),
    ENUM_ENTRY(PopupType, BigCongrats),      ENUM_ENTRY(PopupType, LevelUp),
    ENUM_ENTRY(PopupType, UnderMaintenance), ENUM_ENTRY(PopupType, VipPromotion),
    ENUM_ENTRY(PopupType, MiniInfoCup),      ENUM_ENTRY(PopupType, PhotoContent),
};
// The unnamed parameter serves just to select the overload by enum type; its value is not used.
constexpr std::span<const EnumEntry<PopupType>> EnumEntries(PopupType) {
  return kPopupTypeNames;
}

// Numbered apart from PopupType, so values must be mapped and not cast: BigCongrats is 0 here but
// 10 there, and a cast would give Loading.
enum class RewardsCongratsType : int32_t {
  BigCongrats = 0,
  SmallCongrats = 1,
};
inline constexpr EnumEntry<RewardsCongratsType> kRewardsCongratsTypeNames[] = {
    ENUM_ENTRY(RewardsCongratsType, BigCongrats),
    ENUM_ENTRY(RewardsCongratsType, SmallCongrats),
};
constexpr std::span<const EnumEntry<RewardsCongratsType>> EnumEntries(RewardsCongratsType) {
  return kRewardsCongratsTypeNames;
}
