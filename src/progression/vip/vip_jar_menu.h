#pragma once

#include <memory>

#include "engine/event.h"
#include "foundation/menu.h"

class Timer;

namespace ui {
class Button;
class Label;
class ProgressBar;
}  // namespace ui

namespace VIP {

class VipJarDTO;

// The VIP jar: its points toward the limit, the time to the next UTC midnight while it is
// not full, an extra point for a watched advertisement, and the claim of a full jar.
class VIPJarMenu : public Menu {
 public:
  static constexpr const char* kExtraPointAd = "vipJarPoint";

  engine::Ref<ui::Button> b_openMenu;
  engine::Ref<ui::Button> b_claimBonus;
  engine::Ref<ui::Button> b_watchExtraPointAd;
  engine::Ref<Timer> nextDayTimer;
  engine::Ref<engine::GameObject> menuNotifMark;
  engine::Ref<ui::ProgressBar> jarProggressBar;
  // "collected / limit" beside the bar.
  engine::Ref<ui::Label> l_jarPoints;
  std::shared_ptr<VipJarDTO> vipJarRef;
  engine::Event<> onAdLoaded;

  void Start() override;
  void Open() override;
  void LoadData();
  void UpdateUI();
  void OnClickClaim();
  void OnClickWatchAd();
  // A claim or an advertisement under way.
  bool IsBusy() const { return _busy; }

 private:
  void UpdateButtons();
  void UpdateTimer();
  void UpdateNotifMark();
  bool _busy = false;
};

}  // namespace VIP
