#pragma once

#include <memory>
#include <vector>

#include "engine/scene_manager.h"
#include "foundation/menu.h"
#include "progression/leagues/leagues_data.h"

namespace ui {
class Label;
}

namespace Leagues::UI {

// One rank of the rank rewards list: its points range and what holding it pays when the
// league period resets. Filled once for the life of the screen.
class UI_LeagueRank : public engine::Component {
 public:
  engine::Ref<ui::Label> l_fromToRank;
  engine::Ref<engine::Transform> g_rewards;
  // The reward view made for each reward.
  engine::Prefab rewardTemplate;
  bool isContentInited = false;

  void UpdateData(const LeagueRank& data);
  void UpdateRewardsUI();
  int32_t GetRankIndex() const { return static_cast<int32_t>(_rank.RankType) - 1; }
  const LeagueRank& GetRank() const { return _rank; }

 private:
  LeagueRank _rank;
};

// The detail of the rank in the middle of the list: one grid per rank, only its own shown.
class UI_SelectedRankReward : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> rewardsGrids;

  void Display(const UI_LeagueRank& leagueRankComp);
  void UpdateGridsVisibility(int32_t excludeIndex);
  int32_t Shown() const { return _shown; }

 private:
  int32_t _shown = -1;
};

// The league ranks from bronze to champions with their points ranges and period rewards,
// centred on the user's rank.
class RankRewardsMenu : public Menu {
 public:
  engine::Ref<Menu> mainContentPart;
  // One UI_LeagueRank child per rank from bronze on, in rank order.
  engine::Ref<engine::Transform> g_ranks;
  engine::Ref<UI_SelectedRankReward> selectedRankReward;

  void Open() override;
  void Close() override;
  void UpdateUI();
  void CenterPanelOnRank(UI_LeagueRank* target);
  void OnChildCentered(engine::GameObject* centeredObject);
  // The row the list is centred on, or null.
  UI_LeagueRank* Centered() const { return _centered.get(); }

 private:
  std::shared_ptr<Leagues::LeaguesData> _leaguesData;
  engine::Ref<UI_LeagueRank> _centered;
};

}  // namespace Leagues::UI
