#pragma once

#include <cstdint>

#include "data/vgood_category.h"

class BCGSData;
class VGood;

// What a user wears: per category the index of the worn good (the number after the
// underscore of its id); -1 where nothing is worn.
class Equips {
 public:
  Equips() = default;
  Equips(int32_t avatarIndex, int32_t frameIndex);
  Equips(int32_t avatarIndex, int32_t chatBubbleBgIndex, int32_t badgeIndex, int32_t frameIndex,
         int32_t nameEffectIndex);
  Equips(int32_t avatarIndex, int32_t cardBgIndex, int32_t roomBgIndex, int32_t chatBubbleBgIndex,
         int32_t badgeIndex, int32_t frameIndex);
  // The "equips" section; each key optional (badge, frame and name effect -1 when missing).
  explicit Equips(const BCGSData& data);

  int32_t AvatarIndex = 0;
  int32_t CardBgIndex = 0;
  int32_t RoomBgIndex = 0;
  int32_t ChatBubbleBgIndex = 0;
  int32_t BadgeIndex = -1;
  int32_t FrameIndex = -1;
  int32_t NameEffectIndex = 0;

  static constexpr int32_t kVipBadge = 3;
  static constexpr int32_t kAdminBadge = 4;

  // The index worn in the category; -1 for categories nobody wears.
  int32_t GetEquippedIndexByCategory(VGoodCategory vgoodCateg) const;
  bool IsEquipped(const VGood& vgood) const;
  // Stores the index (raising OnAvatarEquipped first for avatars), then OnEquipsUpdated.
  void UpdateEquip(VGoodCategory vgoodCateg, int32_t newIndex);
  // The VIP name effect, badge and frame, on the phone only; raises OnEquipsUpdated.
  void ForceEquipVIPStuff();

 private:
  int32_t* FieldOf(VGoodCategory vgoodCateg);
};
