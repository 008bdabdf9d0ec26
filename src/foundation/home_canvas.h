#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/main_menu_btn_type.h"
#include "engine/event.h"
#include "foundation/menu.h"

class UGI_NotifNum;
class UGI_CurrencyHolder;
class UI_ProfileHolder;
namespace ui {
class CanvasButton;
class Toggle;
}  // namespace ui

// One section of the canvas home screen's bottom bar. The toggle's own state decides
// whether the section opens; a custom action replaces the opening.
struct MainCanvasToggle {
  MainMenuBtnType ToggleType = MainMenuBtnType::Home;
  engine::Ref<ui::Toggle> Toggle;
  engine::Ref<CanvasBase> MenuComponent;
  std::vector<engine::Ref<Menu>> AttachedMenus;
  std::function<void()> CustomOpenAction;

  // `customOpenAction` is not consulted: the record's own CustomOpenAction is.
  void UpdateMenuState(bool open, std::function<void()> customOpenAction = {});
};

// The home screen built with the canvas toolkit.
class HomeCanvas : public CanvasBase {
 public:
  engine::Event<> OnHomeMenuOpen;
  engine::Ref<ui::CanvasButton> btn_openDevOptions;
  engine::Ref<ui::CanvasButton> btn_playNow;
  engine::Ref<ui::CanvasButton> btn_createRoom;
  engine::Ref<ui::CanvasButton> btn_openRooms;
  engine::Ref<ui::CanvasButton> btn_packs;
  engine::Ref<ui::CanvasButton> btn_chatTopics;
  engine::Ref<ui::CanvasButton> btn_leagues;
  engine::Ref<ui::CanvasButton> btn_singlePlay;
  bool _enableButtonsAnims = false;
  engine::Ref<UGI_NotifNum> cmp_lootBoxesNotifNum;
  engine::Ref<Menu> dailyBonusMenu;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void EnablePlayButtons(bool enabled);
  void OnClickCreateRoom();
  void OnClickPlayNow();
  void OnClickSinglePlay();
  void OnClickOpenPacks();
  void OnClickChatTopcis();
  void OnClickTournaments();
  void UpdateLootBoxesNotifNum();
  void AnimateButtonsExit(MainMenuBtnType mainMenuBtnType);
  void AnimateButtonsEnter();
  void Close() override;
};

// The persistent top layer built with the canvas toolkit, with a back button that other
// screens can borrow.
class StaticLayerCanvas : public CanvasBase {
 public:
  engine::Event<> OnClickBackToHome;
  engine::Ref<ui::CanvasButton> btn_SharedBackButton;
  engine::Ref<ui::CanvasButton> btn_leaderboards;
  engine::Ref<ui::CanvasButton> btn_profile;
  engine::Ref<ui::CanvasButton> btn_friends;
  engine::Ref<ui::CanvasButton> btn_inbox;
  engine::Ref<ui::CanvasButton> btn_settings;
  engine::Ref<ui::CanvasButton> btn_notifs;
  engine::Ref<ui::CanvasButton> btn_friendsRight;
  engine::Ref<UGI_CurrencyHolder> ch_Coins;
  engine::Ref<UGI_CurrencyHolder> ch_Gems;
  engine::Ref<UI_ProfileHolder> cmp_profileHolder;
  engine::Ref<engine::GameObject> goTopRightButtons;
  std::vector<MainCanvasToggle> MainMenuToggles;
  engine::Ref<Menu> leaderboardsMainMenu;
  // Where the back button returns when the scene has no widget-toolkit home screen.
  engine::Ref<HomeCanvas> homeCanvas;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Open() override;

  void ShowBackButton(bool show);
  bool BackButtonShown() const;
  void SubscribeOnBackButton(std::function<void()> call);
  void ClearListeners();
  void OnClickBackButton();
  void OnClickMenusToggle();
  void GoToToggleMenu(int menuIndex);
  void GoToToggleMenuByBtnName(const std::string& toggleBtnName);
  void GoToStoreCurrencies();
  void GoToStoreOffers();
  void UpdateWalletData();
  void UpdateAvatarInfo() {}
  void UpdateNotifNum(int friendsUpdates, int inboxUpdates, int newNotifications);
  void OnClickProfile();
  void OnClickInbox();
  void OnClickFriends();
  void OnClickSettings();
  void OnClickNotifs();
  void OnClickLeaderboards();
  void GoToLeaderboards(std::function<void()> closeAction);
  std::vector<std::function<void()>> GetHomeMenuBtnActionDels() { return {}; }
  void ResetMenusCustomOpenActions() {}
};
