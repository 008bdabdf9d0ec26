#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/anim_menu.h"
#include "foundation/custom_delegates.h"
#include "foundation/menu.h"
#include "foundation/openable.h"
#include "foundation/typed_events.h"
#include "foundation/ui_popup.h"

namespace ui {
class Grid;
class Panel;
}  // namespace ui

// A message the user accepts once (the user-policy agreement asked before the social
// features); the acceptance is stored under `playerPrefsKey` and never reset.
class OneTimeMessageMenu : public Menu {
 public:
  // The scene object of the user-policy message.
  static constexpr const char* kUserPolicyTag = "tag_UserPolicy";

  // ---- scene settings
  std::string playerPrefsKey;
  // Closing counts as accepting.
  bool saveSeenOnClose = false;
  bool openOnStart = false;

  void Start() override;
  // `del(true)` once the user accepts (now or earlier), `del(false)` when the message is
  // closed without accepting.
  void CheckAndOpenWithDelegate(CustomDelegates::BoolDelegate del);
  // The accept button.
  void SaveMsgSeen();
  void Close() override;

  bool Accepted() const;
  // The user-policy message of the scene, or null.
  static OneTimeMessageMenu* UserPolicy();

 private:
  CustomDelegates::BoolDelegate agreementDelegate;
};

// A two-button message whose actions are set in the scene.
class TitleMsgPopup : public UIPopup {
 public:
  engine::Event<> _onClickCancelEvent;
  engine::Event<> _onClickConfirmEvent;

  void Start() override;
  using UIPopup::Display;
  // Nothing: the popup is opened through its menu protocol.
  void Display() {}
  virtual void OnClickCancel();
  virtual void OnClickConfirm();
};

// An offer's card; every one of its close buttons closes it.
class OfferPopup : public Menu {
 public:
  engine::Ref<engine::Component> cmp_storeProduct;
  std::vector<engine::Ref<ui::Button>> b_closeBtns;

  void Start() override;
};

// The first-run welcome panel, shown while the stored "isFirstTime" is not 0.
class WelcomePopup : public engine::Component, public IOpenable {
 public:
  static constexpr const char* kIsFirstTimeKey = "isFirstTime";

  engine::Ref<ui::Button> b_close;
  engine::Ref<ui::Panel> p_welcome;

  void Awake() override;
  void Start() override;
  void Open() override;
  void Close() override;
  void SetWelcomeDataParam();
};

// The animated congratulation: an experience slot and a coins slot, filled from the
// rewards once the opening animation completes.
class GameCongratsPopup : public AnimMenu {
 public:
  engine::Ref<engine::GameObject> goExpReward;
  engine::Ref<engine::GameObject> goCoinsReward;
  engine::Ref<ui::Grid> g_rewards;
  RewardsList _rewards;

  void InitPopupData(const RewardsList& rewards);

 private:
  void FillSlots();
};
