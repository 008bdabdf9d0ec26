#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/custom_delegates.h"
#include "foundation/menu.h"
#include "foundation/typed_events.h"

class Reward;

class ClaimEffectPlayer;
class CustomSpinWheelManager;
class DoubleRewardAdMenu;
class Timer;
class UI_NotifNum;
namespace ui {
class Button;
class Label;
}  // namespace ui
namespace Wheels {
class WheelDTO;
class SpinResult;
}  // namespace Wheels

namespace LiveEvents::UI {

// The screen of a spin wheel: one free spin per period, then one ticket per spin (bought
// with its currency when the user has none). The back end decides every spin; the screen
// turns the wheel to the back end's slice and shows what it paid.
class WheelMenu : public Menu {
 public:
  static constexpr const char* kDoubleRewardAd = "doubleCoinsWheel";

  // ---- scene settings
  std::string wheelTicketId;
  std::string wheelTicketAdId;
  int32_t jackpotIndex = -1;
  engine::Ref<ui::Button> b_spinWheel;
  engine::Ref<engine::GameObject> goFreeSpin;
  engine::Ref<engine::GameObject> goTicketsSpin;
  engine::Ref<engine::GameObject> goCurrencySpin;
  engine::Ref<ui::Button> b_getTicketFromAds;
  engine::Ref<Timer> nextFreeSpinTimer;
  engine::Ref<ui::Label> l_ownedTickets;
  engine::Ref<UI_NotifNum> menuNotifMark;
  engine::Ref<CustomSpinWheelManager> wheelManager;
  engine::Ref<DoubleRewardAdMenu> doubleRewardAdMenu;
  // The won slice's coins and gems fly to their counters (optional).
  engine::Ref<ClaimEffectPlayer> effectPlayer;
  // The slices' rewards as the wheel shows them (the back end's table decides).
  RewardsList wheelRewards;

  // ---- run-time state
  std::shared_ptr<Wheels::WheelDTO> _wheelRef;
  // Raised when a spin attempt has ended (shown, refused or failed).
  engine::Event<> onLoadingCompleted;

  void Start() override;
  void Open() override;

  void UpdateData();
  bool HasWheelTickets() const;
  int32_t OwnedTickets() const;
  void UpdateOwnedTickets();
  void OnClickSpin();
  // Watches an advertisement for a ticket; once the server has paid it, spins.
  void OnClickGetTicketFromAds();
  // A spin sent and the wheel not yet stopped.
  bool IsSpinInProgress() const { return _spinning; }
  // The slice of the last spin the back end answered; -1 before any.
  int32_t LastSpinIndex() const { return _lastSpinIndex; }

  virtual void UpdateMenuNotifMark();
  virtual void UpdateButtonsStates();
  virtual void UpdateTimerState();
  virtual bool HasEnoughWheelCurrency() const;

 protected:
  void HandleWheelFinishedSpinning(RewardsList rewards, float delay);

 private:
  void TakeWheelRef();
  void Req_WheelSpin(CustomDelegates::DefaultErrorDelegate del);
  void ShowRewardingFeedback(const RewardsList& rewards);
  void ShowDoubleRewardMenu(const std::shared_ptr<Reward>& reward, const std::string& adId);
  void EndAttempt();

  void OnTicketAdEnded(bool watched);

  bool _spinning = false;
  int32_t _lastSpinIndex = -1;
};

}  // namespace LiveEvents::UI
