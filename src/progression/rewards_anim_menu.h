#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/ordered_map.h"
#include "foundation/menu.h"
#include "foundation/typed_events.h"
#include "foundation/ui_prefab_data_map.h"

class User;
class UI_VirtualEntity;
namespace ui {
class Button;
class Grid;
}  // namespace ui

// The rewards of a match before the end-of-game screen: one card per reward, and for a
// league win the offer to double the rank points by watching a rewarded advertisement. The
// doubling is the server's: after a complete view the claim pays the rank points and the
// card shows the doubled amount; an ad closed early, a failed claim or a use past the
// day's limit change nothing.
class RewardsAnimMenu : public Menu {
 public:
  static constexpr const char* kDoubleRankPointsAd = "doubleRankPoints";

  engine::Ref<ui::Grid> g_rewards;
  std::vector<CustomUIDataMaps::VGoodUIData> vgoodsUIData;
  std::vector<CustomUIDataMaps::MoneyUIData> moneyUIData;
  std::vector<CustomUIDataMaps::StatsUIData> statsUIData;
  engine::Ref<ui::Button> b_doubleRewardByAds;
  // Leaves the rewards for the end-of-game screen.
  engine::Ref<ui::Button> b_continue;
  bool enableDoubleByAds = false;
  engine::Ref<UI_VirtualEntity> uiRankPointsReward;
  RewardsList rewards;
  std::shared_ptr<User> teamMate;
  // Run when the user leaves the rewards (the end-of-game screen opens).
  std::function<void()> onContinue;

  void Start() override;
  void OnDestroy() override;
  // Prepares the menu; the caller opens it afterwards and grants the rewards itself.
  void InitPopupData(const RewardsList& newRewards, std::shared_ptr<User> partner,
                     bool doubleByAds);
  void UpdateUI();
  void OnClickDoubleRewardByAds();
  void OnClickContinue();
  // A doubling claimed and not yet answered (the button is locked meanwhile).
  bool IsDoubling() const { return _doubling; }

 private:
  void OnAdEnded(bool watched);
  engine::GameObject* CardFor(const Reward& reward);
  OrderedMap<VGoodCategory, CustomUIDataMaps::VGoodUIData> _dictVgoods;
  OrderedMap<Currency, CustomUIDataMaps::MoneyUIData> _dictMoney;
  OrderedMap<StatsCategory, CustomUIDataMaps::StatsUIData> _dictStats;
  engine::ListenerToken _openToken;
  bool _doubling = false;
};
