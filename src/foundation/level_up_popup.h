#pragma once

#include <cstdint>
#include <functional>

#include "foundation/rewards_popup.h"

// The level-up popup: the rewards of the new level, the old level turning into the new
// one, and every few levels the rating prompt after it closes.
class LevelUpPopup : public RewardsPopup {
 public:
  engine::Ref<ui::Label> l_newLevel;
  engine::Ref<ui::Label> l_newLevelShadow;
  int32_t showRateUsEveryNLevels = 3;
  int32_t minRateUsLevel = 5;
  int32_t _newLevel = 0;

  void InitLevelPopupData(int32_t oldLevel, int32_t newLevel, const RewardsList& rewards,
                          std::function<void()> del);
  void Close() override;
  bool CheckShowRateUsPopup() const;
};
