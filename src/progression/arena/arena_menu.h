#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/event.h"
#include "foundation/menu.h"

class ArenaInfo;
class ArenaReward;
class HomeMenu;
namespace ui {
class Animator;
class Button;
class Label;
}  // namespace ui

namespace Arena {

class UI_ArenaLossTrialItem;

// The arena's screen: the subscription screen while the user is not in a run, otherwise
// the run screen (its losses row, wins counter, rewards and the play or collect button).
// The record shown is the local user's MiscData.ArenaInfo, read on every refresh.
class ArenaMenu : public Menu {
 public:
  // The menu of the loaded scene, or null.
  static ArenaMenu* Instance();

  // Raised when the user may join; the join request follows 1 s later.
  engine::Event<> OnCanJoinArena;

  // ---- scene settings
  engine::Ref<engine::GameObject> go_subscriptionMenu;
  engine::Ref<engine::GameObject> go_runMenu;
  engine::Ref<engine::GameObject> go_notEnoughTickets;
  engine::Ref<engine::GameObject> go_subscribing;
  engine::Ref<engine::Transform> t_lossesGrid;
  engine::Ref<engine::Transform> t_rewardsGrid;
  engine::Ref<engine::GameObject> go_rewardsScrollArrows;
  engine::Ref<ui::Label> l_winsNumber;
  // One background per tier of four wins.
  std::vector<engine::Ref<engine::GameObject>> winsNumBgTiers;
  engine::Ref<ui::Animator> _winsAnimator;
  engine::Ref<ui::Button> b_play;
  engine::Ref<ui::Button> b_collect;
  engine::Ref<ui::Button> b_subscribe;
  engine::Ref<ui::Button> b_home;
  // The home screen this menu takes the place of while it is open.
  engine::Ref<HomeMenu> homeMenu;
  // The templates of a losses slot and of one reward of the run.
  std::function<UI_ArenaLossTrialItem*(engine::Transform& grid)> lossSlotTemplate;
  std::function<void(engine::Transform& grid, const ArenaReward& reward)> rewardItemTemplate;

  void Awake() override;
  void Start() override;
  void Open() override;
  // Opens after an arena match: its win (or loss) is animated once.
  void Open(bool isWin);
  void Close() override;
  void UpdateArenaUI();
  void UpdateArenaUI(bool isWin);

  void OnClickSubscribe();
  void OnClickPlay();
  void OnClickCollect();

  // ---- what the screen shows (read by tests and the driver)
  const std::vector<engine::Ref<UI_ArenaLossTrialItem>>& LossSlots() const { return _lossSlots; }
  int32_t DisplayChangeFlag() const { return _displayChangeFlag; }
  int32_t LastWinsNumber() const { return _lastWinsNumber; }
  std::shared_ptr<ArenaInfo> ShownInfo() const { return _arenaInfo; }
  // The run is over: the collect button shows instead of the play button.
  static bool IsRunOver(const ArenaInfo& info);

 private:
  void OpenWith(int32_t flag);
  // Closes this screen alone (the home screen is opening by other means: the back key).
  void CloseScreen();
  void ShowSubscription();
  void ShowRun();
  void UpdateRun();
  void UpdateLossesRow();
  void UpdateMainButtons();
  void UpdateWinsAndRewards();
  void ShowWins(int32_t wins);
  void CallArenaJoin();

  std::shared_ptr<ArenaInfo> _arenaInfo;
  // Left to the entry price: the server takes it on joining, so nothing counts tickets.
  int32_t _ownedTickets = -1;
  int32_t _lastWinsNumber = -1;
  // 1 a win to animate, 0 a loss, -1 nothing.
  int32_t _displayChangeFlag = -1;
  bool _refreshOnOpen = false;
  std::vector<engine::Ref<UI_ArenaLossTrialItem>> _lossSlots;
  static inline engine::Ref<ArenaMenu> _instance;
};

}  // namespace Arena
