#pragma once

#include "foundation/menu.h"
#include "foundation/settings_manager.h"

namespace ui {
class Grid;
class Toggle;
}  // namespace ui
class UI_PlaySpeedControl;
class UI_RightPopupAnim;
class UI_RoomBgsOptions;
class UI_ProfileHolder;

// The settings popup: sound effects and music (with an optional second pair of quick
// switches that always shows the same state), card play and vibration, and the account
// buttons: log in and link the account for a guest, log out for a registered user, and
// the user policy. It slides in and out on its own: it keeps no open state and raises no
// completion events.
class SettingsPopup : public Menu {
 public:
  engine::Ref<ui::Button> b_exit;
  engine::Ref<ui::Grid> g_settingsBtns;
  engine::Ref<UI_RightPopupAnim> cmp_RightAnim;
  engine::Ref<ui::Toggle> tog_sfx;
  engine::Ref<ui::Toggle> tog_music;
  engine::Ref<ui::Toggle> tog_cardPlay;
  engine::Ref<ui::Toggle> tog_viberate;
  engine::Ref<ui::Toggle> tog_quickAccessSfx;
  engine::Ref<ui::Toggle> tog_quickAccessMusic;
  engine::Ref<ui::Button> b_logIn;
  engine::Ref<ui::Button> b_logOut;
  engine::Ref<ui::Button> b_linkAccount;
  engine::Ref<ui::Button> b_contentPolicy;

  void Start() override;
  void Open() override;
  void Close() override;

  // Whether it is slid in.
  bool Shown() const { return _shown; }

  void UpdateSoundsButtonsStates();
  void OnClickSoundSetting();
  void OnClickQuickAccessSoundSetting();
  void OnClickCardPlay();
  void OnClickViberate();
  void OnClickLogIn();
  void OnclickLinkAccount();
  void OnClickLogOut();
  void OnClickUserPolicy();

 private:
  bool _shown = false;
};

// The training room's turn time and table background.
class TrainingsSettingsPopup : public Menu {
 public:
  engine::Ref<engine::GameObject> goLoadingSprite;
  engine::Ref<UI_ProfileHolder> playerSeat;
  engine::Ref<ui::Button> b_save;
  engine::Ref<UI_PlaySpeedControl> cmp_playSpeed;
  engine::Ref<UI_RoomBgsOptions> cmp_bgsOptions;
  RoomSettings _settings;

  void Start() override;
  void Open() override;
  void UpdateUI();
  void OnClickSave();
};
