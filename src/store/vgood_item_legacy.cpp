/*
 * Reads an older item's index and a bundle item's category out of its id.
 */
#include "store/vgood_item_legacy.h"

#include <charconv>

#include "table/card.h"

int32_t VGoodItem_LEGACY::GetVgoodIndex() const {
  const size_t cut = ID.find('_');
  if (cut == std::string::npos) return -1;
  // The whole rest must be a number: "roomBg_12" gives 12, but "roomBg_1_2" gives -1.
  const char* first = ID.data() + cut + 1;
  const char* last = ID.data() + ID.size();
  int32_t index = 0;
  auto [end, error] = std::from_chars(first, last, index);
  if (error != std::errc() || end != last || first == last) return -1;
  return index;
}

bool VGoodItem_LEGACY::IsCardBg() const {
  return ID.starts_with(Card::CARD_BACK_PREFIX);
}

BundleItem_LEGACY::BundleItem_LEGACY(std::string id, int32_t qty)
    : VGoodItem_LEGACY(std::move(id)), Quantity(qty) {
  // Reads ID because id was moved away. Without a "_", the whole id is the prefix.
  const std::string prefix = ID.substr(0, ID.find('_'));
  Category = EnumParse<VGoodCategory>(prefix).value_or(VGoodCategory::none);
}
