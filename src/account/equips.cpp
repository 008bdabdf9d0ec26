/*
 * Holds the index of the worn good per category and maps a VGoodCategory to the field that stores
 * it. FieldOf is the one switch behind reading, comparing and updating, so a category it does not
 * know reads as -1 and is never stored. Changes made through UpdateEquip and ForceEquipVIPStuff
 * are announced by LocalUserLoader's OnEquipsUpdated once the fields are written.
 */
#include "account/equips.h"

#include "account/local_user_loader.h"
#include "data/bcgs_data.h"
#include "store/vgood.h"

namespace {
// Falls back both when the key is missing and when GetInt yields no value for it.
int32_t IntOr(const BCGSData& data, std::string_view key, int32_t fallback) {
  if (!data.ContainsKey(key)) return fallback;
  return data.GetInt(key).value_or(fallback);
}
}  // namespace

Equips::Equips(int32_t avatarIndex, int32_t frameIndex)
    : AvatarIndex(avatarIndex), FrameIndex(frameIndex) {}

Equips::Equips(int32_t avatarIndex, int32_t chatBubbleBgIndex, int32_t badgeIndex,
               int32_t frameIndex, int32_t nameEffectIndex)
    : AvatarIndex(avatarIndex),
      ChatBubbleBgIndex(chatBubbleBgIndex),
      BadgeIndex(badgeIndex),
      FrameIndex(frameIndex),
      NameEffectIndex(nameEffectIndex) {}

Equips::Equips(int32_t avatarIndex, int32_t cardBgIndex, int32_t roomBgIndex,
               int32_t chatBubbleBgIndex, int32_t badgeIndex, int32_t frameIndex)
    : AvatarIndex(avatarIndex),
      CardBgIndex(cardBgIndex),
      RoomBgIndex(roomBgIndex),
      ChatBubbleBgIndex(chatBubbleBgIndex),
      BadgeIndex(badgeIndex),
      FrameIndex(frameIndex) {}

Equips::Equips(const BCGSData& data)
    : AvatarIndex(IntOr(data, "avatarIndex", 0)),
      CardBgIndex(IntOr(data, "cardBgIndex", 0)),
      RoomBgIndex(IntOr(data, "roomBgIndex", 0)),
      ChatBubbleBgIndex(IntOr(data, "chatBubbleBgIndex", 0)),
      BadgeIndex(IntOr(data, "badgeIndex", -1)),
      FrameIndex(IntOr(data, "frameIndex", -1)),
      NameEffectIndex(IntOr(data, "nameEffectIndex", -1)) {}

// The pointer leads into this object and must not outlive it; callers have to test for null.
int32_t* Equips::FieldOf(VGoodCategory vgoodCateg) {
  switch (vgoodCateg) {
    case VGoodCategory::avatar:
      return &AvatarIndex;
    case VGoodCategory::roomBg:
      return &RoomBgIndex;
    case VGoodCategory::cardBg:
      return &CardBgIndex;
    case VGoodCategory::chatBubbleBg:
      return &ChatBubbleBgIndex;
    case VGoodCategory::frame:
      return &FrameIndex;
    case VGoodCategory::badge:
      return &BadgeIndex;
    case VGoodCategory::nameEffect:
      return &NameEffectIndex;
    default:
      return nullptr;
  }
}

int32_t Equips::GetEquippedIndexByCategory(VGoodCategory vgoodCateg) const {
  // The cast lets a const reader share FieldOf's switch; the field is only read through it.
  const int32_t* field = const_cast<Equips*>(this)->FieldOf(vgoodCateg);
  return field ? *field : -1;
}

bool Equips::IsEquipped(const VGood& vgood) const {
  const int32_t index = vgood.IndexByCategory();
  // An id without a number wears nothing, even where nothing (-1) is worn.
  return index >= 0 && index == GetEquippedIndexByCategory(vgood.Category);
}

void Equips::UpdateEquip(VGoodCategory vgoodCateg, int32_t newIndex) {
  // Raised before the store below, so avatar listeners get the new index as argument while
  // AvatarIndex still holds the old one.
  if (vgoodCateg == VGoodCategory::avatar) LocalUserLoader::OnAvatarEquipped.Invoke(newIndex);
  if (int32_t* field = FieldOf(vgoodCateg)) *field = newIndex;
  LocalUserLoader::OnEquipsUpdated.Invoke();
}

// Writes the fields directly instead of calling UpdateEquip three times, so listeners get one
// OnEquipsUpdated with all three already in place.
void Equips::ForceEquipVIPStuff() {
  NameEffectIndex = 1;
  BadgeIndex = kVipBadge;
  FrameIndex = 6;
  LocalUserLoader::OnEquipsUpdated.Invoke();
}
