#pragma once

#include <cstdint>
#include <memory>

#include "data/date_time.h"
#include "foundation/menu.h"
#include "progression/leagues/leagues_data.h"

class ClaimEffectPlayer;
class Timer;
namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
}  // namespace ui

namespace Leagues::UI {

// The energy balance over its cap, with the countdown to the next point; it refreshes
// itself exactly when a point is due.
class UI_Energy : public engine::Component {
 public:
  engine::Ref<ui::Label> l_currentEnergy;
  engine::Ref<ui::Label> l_maxEnergy;
  engine::Ref<Timer> energyTimer;

  void UpdateData(const std::shared_ptr<EnergyData>& data);
  void UpdateEnergy();
};

// Buys an energy recharge at the doubling price the server charges.
class EnergyRechargePopup : public Menu {
 public:
  engine::Ref<ui::Button> rechargeButton;
  engine::Ref<ui::Label> l_price;
  engine::Ref<ClaimEffectPlayer> energyClaimEffectPlayer;

  void Awake() override;
  void Open() override;
  void OnClickedRecharge();
  bool IsRecharging() const { return _recharging; }

 private:
  std::shared_ptr<EnergyData> _energyData;
  bool _recharging = false;
};

// The user's league rank, rank points and progress to the next rank, league games played,
// the days left in the month's league period, the energy, and the way to a league match,
// the leaderboards and the rank rewards.
class LeaguesMenu : public Menu {
 public:
  static constexpr const char* kClaimGiftScript = "root/events/leagues/leagues_claimOnboardingGift";

  engine::Ref<ui::Button> b_home;
  engine::Ref<ui::Button> b_startGame;
  engine::Ref<ui::Button> b_leaderboards;
  engine::Ref<ui::Button> b_claimGift;
  engine::Ref<ui::Button> b_recharge;
  engine::Ref<ui::Button> b_rankRewards;
  engine::Ref<UI_Energy> enegry;
  engine::Ref<ui::Label> l_energyCost;
  engine::Ref<ui::Sprite> s_playerRank;
  engine::Ref<ui::Label> l_playerRank;
  engine::Ref<ui::Label> l_currentRankPoints;
  engine::Ref<ui::Label> l_nextRankPoints;
  engine::Ref<ui::Label> l_numberOfGames;
  engine::Ref<ui::Label> l_endsIn;
  engine::Ref<ui::Sprite> s_fromRankSmall;
  engine::Ref<ui::Sprite> s_toRankSmall;
  engine::Ref<ui::ProgressBar> pb_rankProgress;
  engine::Ref<engine::GameObject> goClaimGift;
  // The gift's coins and gems fly from the claim button to their counters.
  engine::Ref<ClaimEffectPlayer> giftClaimEffectPlayer;
  engine::Ref<EnergyRechargePopup> energyRechargePopup;
  engine::Ref<Menu> rankRewardsMenu;

  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void Close() override;
  void UpdateUI();
  void OnClickStartGame();
  void OnClickLeaderboards();
  void DelayedOpenLeaderboards();
  void OnClickClaimGift();

  // Whole days from `now` to the first day of the next month (00:00 UTC).
  static int32_t DaysLeftInPeriod(DateTime now);
  // Whether the last opening failed to read the server's data (shown as an error).
  bool LoadFailed() const { return _loadFailed; }

 private:
  std::shared_ptr<Leagues::LeaguesData> _leaguesData;
  std::shared_ptr<EnergyData> _energyData;
  bool _loadFailed = false;
  bool _loading = false;
};

}  // namespace Leagues::UI
