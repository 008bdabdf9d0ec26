/*
 * Fills the rewards popup with a level change and, on closing, decides from the stored new level
 * whether to schedule the rating prompt.
 */
#include "foundation/level_up_popup.h"

#include <string>

#include "extras/rate_us_popup.h"
#include "foundation/arabic_helper.h"
#include "foundation/menus_ref_cache.h"
#include "ui/widget.h"

void LevelUpPopup::InitLevelPopupData(int32_t oldLevel, int32_t newLevel,
                                      const RewardsList& rewards, std::function<void()> del) {
  InitPopupData(rewards, std::move(del));
  _newLevel = newLevel;
  ArabicHelper::DisableLocalizatioTerm(l_newLevel.get());
  ArabicHelper::DisableLocalizatioTerm(l_newLevelShadow.get());
  // The main label starts on the old level and changes 0.8 s later; the shadow shows the new one
  // from the start.
  if (l_newLevel) l_newLevel->SetText(std::to_string(oldLevel));
  if (l_newLevelShadow) l_newLevelShadow->SetText(std::to_string(newLevel));
  Invoke("ShowNewLevel", 0.8f, [this] {
    if (l_newLevel) l_newLevel->SetText(std::to_string(_newLevel));
  });
}

bool LevelUpPopup::CheckShowRateUsPopup() const {
  const int32_t d = _newLevel - minRateUsLevel;
  // Needed before the modulo: level 2 gives d = -3, and -3 % 3 is 0. With the defaults, levels 5,
  // 8 and 11 pass.
  if (d < 0) return false;
  if (showRateUsEveryNLevels == -1) return true;
  // Zero means the minimum level only, and must be handled before it could become a divisor.
  if (showRateUsEveryNLevels == 0) return d == 0;
  return d % showRateUsEveryNLevels == 0;
}

void LevelUpPopup::Close() {
  if (CheckShowRateUsPopup()) {
    if (RateUsPopup* rating = MenusRefCache::GetMenu<RateUsPopup>()) rating->OpenAfter(2);
  }
  RewardsPopup::Close();
}
