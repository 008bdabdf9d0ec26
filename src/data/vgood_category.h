/*
 * Numbers the categories of virtual goods and exposes their names as a table through EnumEntries.
 * An id such as "sticker_gold_1" has the prefix "sticker", the name of category 12, so renaming a
 * member's row would break the match with existing ids.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// Categories of virtual goods; the names are the prefixes of goods ids before the first "_".
enum class VGoodCategory : int32_t {
  none = 0,
  lootBox = 1,
  avatar = 2,
  // InteractionType also has a tEmojie, numbered 0, so a cast between the two enums would not keep
  // the meaning.
  tEmojie = 3,
  roomBg = 4,
  cardBg = 5,
  chatBubbleBg = 6,
  fChatPack = 7,
  frame = 8,
  ticket = 9,
  pass = 10,
  pack = 11,
  sticker = 12,
  badge = 13,
  nameEffect = 14,
};
inline constexpr EnumEntry<VGoodCategory> kVGoodCategoryNames[] = {
    ENUM_ENTRY(VGoodCategory, none),         ENUM_ENTRY(VGoodCategory, lootBox),
    ENUM_ENTRY(VGoodCategory, avatar),       ENUM_ENTRY(VGoodCategory, tEmojie),
    ENUM_ENTRY(VGoodCategory, roomBg),       ENUM_ENTRY(VGoodCategory, cardBg),
    ENUM_ENTRY(VGoodCategory, chatBubbleBg), ENUM_ENTRY(VGoodCategory, fChatPack),
    ENUM_ENTRY(VGoodCategory, frame),        ENUM_ENTRY(VGoodCategory, ticket),
    ENUM_ENTRY(VGoodCategory, pass),         ENUM_ENTRY(VGoodCategory, pack),
    ENUM_ENTRY(VGoodCategory, sticker),      ENUM_ENTRY(VGoodCategory, badge),
    ENUM_ENTRY(VGoodCategory, nameEffect),
};
constexpr std::span<const EnumEntry<VGoodCategory>> EnumEntries(VGoodCategory) {
  return kVGoodCategoryNames;
}
