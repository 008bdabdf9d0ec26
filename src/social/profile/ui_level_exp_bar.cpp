/*
 * Shows a user's level and experience; the bar's filling is static, so other views can use it
 * without this component.
 */
#include "social/profile/ui_level_exp_bar.h"

#include <algorithm>
#include <string>

#include "account/statistics.h"
#include "account/user.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/experience/experience_manager.h"
#include "social/profile/ui_prog_bar_with_value.h"
#include "ui/controls.h"
#include "ui/widget.h"

// If the level needed 100 and the next needs 300, experience 150 reads 150 against 300 and fills
// (150 - 100) / (300 - 100) = 0.25. UpdateText is used because UpdateValue would fill by 150 / 300
// instead.
void UI_LevelExpBar::FillExpBar(UI_ProgBarWithValue& bar, const User& user) {
  const int32_t base = ExperienceManager::ExpNeededForLevel(user.Level);
  const int32_t next = ExperienceManager::ExpNeededForLevel(user.Level + 1);
  const int32_t exp = user.Stats ? user.Stats->ExpPoints : 0;
  bar.UpdateText(float(exp), float(next));
  if (!bar.pb_bar) return;
  // A level whose range is empty (the last one) shows full.
  const float fill = next > base ? float(exp - base) / float(next - base) : 1.0f;
  // Missing stats count as 0 experience, which lies below the base of a higher level and would
  // give a negative fill.
  bar.pb_bar->SetValue(std::clamp(fill, 0.0f, 1.0f));
}

void UI_LevelExpBar::UpdateData(const std::shared_ptr<User>& user) {
  if (!user) return;
  const std::string level = std::to_string(user->Level);
  if (ui::Label* label = l_level.get()) {
    SetTextWithCounterEffect(label, level);
    if (label->transform().childCount() > 0)
      SetTextWithCounterEffect(
          label->transform().GetChild(0)->gameObject().GetComponent<ui::Label>(), level);
  }
  if (auto* bar = expPointsBar.get()) FillExpBar(*bar, *user);
}
