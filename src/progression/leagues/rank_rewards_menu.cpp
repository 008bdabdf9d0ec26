/*
 * Fills the list of league ranks from the manager's ladder and shows the reward grid of the
 * centred rank. Opening takes the current ladder, fills the rows not yet filled, and after a short
 * delay centres on the user's rank. Centring goes through one handler, which records the row and
 * passes it to the detail view.
 */
#include "progression/leagues/rank_rewards_menu.h"

#include <algorithm>
#include <string>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "foundation/arabic_helper.h"
#include "foundation/grid_widgets.h"
#include "progression/leagues/leagues_manager.h"
#include "progression/reward.h"
#include "store/ui_virtual_entity.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace Leagues::UI {

// ---- UI_LeagueRank

void UI_LeagueRank::UpdateData(const LeagueRank& data) {
  // A second fill would add the reward views again. It also means a ladder replaced later does not
  // reach a row already filled.
  if (isContentInited) return;
  _rank = data;
  const auto& range = data.RankPointsRange;
  if (ui::Label* label = l_fromToRank.get()) {
    ArabicHelper::DisableLocalizatioTerm(label);
    // A negative end marks an open range, shown as "500+" for a start of 500. Otherwise the end is
    // shown plus one: start 100 and end 199 read "100-200". Widening to 64 bits keeps that
    // addition from overflowing.
    label->SetText(range.end() < 0 ? std::to_string(range.start) + "+"
                                   : std::to_string(range.start) + "-" +
                                         std::to_string(int64_t{range.end()} + 1));
  }
  UpdateRewardsUI();
  isContentInited = true;
}

void UI_LeagueRank::UpdateRewardsUI() {
  if (!g_rewards || !rewardTemplate) return;
  for (const auto& reward : _rank.ResetRewards) {
    if (!reward || !reward->Entity) continue;
    auto* view = engine::Instantiate<UI_VirtualEntity>(rewardTemplate, g_rewards.get());
    if (view) view->UpdateData(reward->Entity, nullptr);
  }
  // The grid is laid out again after the new views have been added, with a 0.1 second delay.
  if (auto* grid = g_rewards->gameObject().GetComponent<ui::Grid>())
    NGUIExtensions::RepositionAfterDelay(*grid, 0.1f);
}

// ---- UI_SelectedRankReward

void UI_SelectedRankReward::Display(const UI_LeagueRank& leagueRankComp) {
  UpdateGridsVisibility(leagueRankComp.GetRankIndex());
}

// The grid at excludeIndex is the one left visible. An index matching no grid, such as -1, hides
// them all.
void UI_SelectedRankReward::UpdateGridsVisibility(int32_t excludeIndex) {
  _shown = excludeIndex;
  for (size_t i = 0; i < rewardsGrids.size(); ++i)
    if (rewardsGrids[i]) rewardsGrids[i]->SetActive(static_cast<int32_t>(i) == excludeIndex);
}

// ---- RankRewardsMenu

void RankRewardsMenu::Open() {
  auto* manager = LeaguesManager::Instance();
  // Fetched at each opening because the manager replaces its ladder object when the configuration
  // is read again. Without a manager, UpdateUI leaves the list alone.
  _leaguesData = manager ? manager->LeaguesData : nullptr;
  Menu::Open();
  if (mainContentPart) mainContentPart->Open();
  UpdateUI();
}

void RankRewardsMenu::Close() {
  Menu::Close();
  if (mainContentPart) mainContentPart->Close();
}

void RankRewardsMenu::UpdateUI() {
  if (!g_ranks || !_leaguesData) return;
  const auto& me = LocalUserLoader::User;
  // A user without a rank is centred on bronze.
  const int32_t a = std::max(1, me && me->Stats ? me->Stats->CurrentLeagueIndex : 1);
  engine::Transform& grid = *g_ranks;
  if (a - 1 < grid.childCount())
    if (auto* row = grid.GetChild(a - 1)->gameObject().GetComponent<UI_LeagueRank>()) {
      // The row may be destroyed during the 0.65 second wait, so it is held by a reference that is
      // tested before use.
      engine::Ref<UI_LeagueRank> target(row);
      Invoke("CenterPanelOnRank", 0.65f, [this, target] {
        if (target) CenterPanelOnRank(target.get());
      });
    }
  // Entry 0 of the ladder has no row: Ranks[1] goes to child 0, Ranks[2] to child 1. The loop
  // stops at whichever runs out first, ranks or rows.
  for (int i = 1; i < static_cast<int>(_leaguesData->Ranks.size()) && i - 1 < grid.childCount();
       ++i)
    if (auto* row = grid.GetChild(i - 1)->gameObject().GetComponent<UI_LeagueRank>())
      row->UpdateData(_leaguesData->Ranks[size_t(i)]);
}

void RankRewardsMenu::CenterPanelOnRank(UI_LeagueRank* target) {
  if (target) OnChildCentered(&target->gameObject());
}

void RankRewardsMenu::OnChildCentered(engine::GameObject* centeredObject) {
  auto* row = centeredObject ? centeredObject->GetComponent<UI_LeagueRank>() : nullptr;
  // An object without a rank row clears the centred row, while the detail keeps showing the last
  // rank displayed.
  _centered = engine::Ref<UI_LeagueRank>(row);
  if (row && selectedRankReward) selectedRankReward->Display(*row);
}

}  // namespace Leagues::UI
