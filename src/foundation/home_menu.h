#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/currency.h"
#include "data/main_menu_btn_type.h"
#include "engine/event.h"
#include "foundation/menu.h"

namespace Leaderboards {
enum class LeaderboardCategory : int32_t;
}

class ClaimJar;
class UI_LevelExpBar;
class UI_NotifNum;
class UI_ProfileHolder;
class UI_Badges;
namespace ui {
class Button;
class Label;
class Toggle;
}  // namespace ui

// One section of the home screen's bottom bar: its button, its toggle and the menu it
// opens, with the menus that close together with it.
struct MainMenuToggle {
  MainMenuBtnType ToggleType = MainMenuBtnType::Home;
  engine::Ref<Menu> MenuComponent;
  engine::Ref<ui::Button> Button;
  engine::Ref<ui::Toggle> Toggle;
  std::vector<engine::Ref<Menu>> AttachedMenus;
  // Selecting the section does not open its menu.
  bool disableMenuOpenControl = false;

  bool ToggleValue() const;
  void ExecuteState(bool open, std::function<void()> customOpenAction);
};

// The home screen: the play buttons, the loot-box badge and the leagues' reset countdown.
class HomeMenu : public Menu {
 public:
  engine::Event<> OnHomeMenuOpen;
  engine::Ref<ui::Button> b_openDevOptions;
  bool _enableButtonsAnims = false;
  engine::Ref<ui::Button> b_playNow;
  engine::Ref<ui::Button> b_createRoom;
  engine::Ref<ui::Button> b_openRooms;
  engine::Ref<ui::Button> b_packs;
  engine::Ref<ui::Button> b_chatTopics;
  engine::Ref<ui::Button> b_quickPlayNow;
  engine::Ref<ui::Button> b_leagues;
  engine::Ref<ui::Button> b_singlePlay;
  engine::Ref<UI_NotifNum> cmp_lootBoxesNotifNum;
  engine::Ref<Menu> offersIconsMenu;
  engine::Ref<Menu> leaguesTop3Menu;
  MainMenuBtnType _lastMainClickedButton = MainMenuBtnType::Home;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void Close() override;

  void SetEnablePlayButtons(bool enabled);
  bool PlayButtonsEnabled() const { return _playButtonsEnabled; }
  void UpdateLootBoxesNotifNum();
  void OpenTutorials();
  void OnClickRooms();
  void OnClickCreateRoom();
  void OnClickPlayNow();
  void OnClickSinglePlay() {}
  void OnClickOpenPacks() {}
  void OnClickTournaments() {}
  void OnClickChatTopcis();
  void AnimateButtonsExit(MainMenuBtnType mainMenuBtnType);
  void AnimateButtonsEnter();

 private:
  bool _playButtonsEnabled = true;
  engine::ListenerToken _inventoryToken;
};

// The layer over every menu of the menu scene: wallet, avatar, the top buttons with their
// badges and the bottom bar of sections.
class StaticLayerMenu : public Menu {
 public:
  engine::Event<> OnClickBackToHome;
  engine::Ref<UI_ProfileHolder> cmp_profileHolder;
  // The local user's active badges, next to the profile.
  engine::Ref<UI_Badges> cmp_badges;
  // The local user's level and experience bar.
  engine::Ref<UI_LevelExpBar> levelExpBar;
  engine::Ref<ui::Button> b_coins;
  engine::Ref<ui::Button> b_gems;
  // The jars of the coins and gems counters: while claimed icons fly to a counter it keeps
  // its new balance back and counts up to it as they land.
  engine::Ref<ClaimJar> coinsJar;
  engine::Ref<ClaimJar> gemsJar;
  engine::Ref<ui::Button> b_leaderboards;
  engine::Ref<ui::Button> b_profile;
  engine::Ref<ui::Button> b_friends;
  engine::Ref<ui::Button> b_settings;
  engine::Ref<ui::Button> b_notifs;
  engine::Ref<ui::Button> b_friendsRight;
  engine::Ref<ui::Button> b_inbox;
  engine::Ref<ui::Button> b_home;
  engine::Ref<HomeMenu> homeMenu;
  engine::Ref<UI_NotifNum> cmp_inboxNotifNum;
  engine::Ref<UI_NotifNum> cmp_notifsNotifNum;
  engine::Ref<UI_NotifNum> cmp_friendsNotifNum;
  std::vector<MainMenuToggle> MainMenuToggles;
  engine::Ref<Menu> leaderboardsMainMenu;
  std::map<MainMenuBtnType, MainMenuToggle*> mainMenuButtonsMap;

  // The layer of the loaded menu scene, or null outside it.
  static StaticLayerMenu* Current();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Open() override;

  void OnClickMenuToggle(const std::string& menuName, std::function<void()> customOpenAction = {});
  void OnClickHome();
  void OnClickHomeRegardless();
  void UpdateAvatarInfo();
  void UpdateWalletData();
  void UpdateNotifNum(int32_t friendsUpdates, int32_t inboxUpdates, int32_t newNotifications);
  void GoToStoreCurrencies(Currency currency);
  void GoToStoreCoinsCurrencies() { GoToStoreCurrencies(Currency::coins); }
  void GoToStoreGemsCurrencies() { GoToStoreCurrencies(Currency::gems); }
  void GoToStoreOffers() {}
  void ClickStoreAndOpenCateg(int32_t categ);
  void OnClickStoreLootBoxes() { ClickStoreAndOpenCateg(1); }
  void OnClickChatTopics();
  void OnClickProfile();
  void OnClickInbox();
  void OnClickFriends();
  void OnClickSettings();
  void OnClickNotifs();
  void OnClickLeaderboards();
  void CloseLeaderboards();
  // Opens the leaderboards on that category; closeAction runs once, when they have closed.
  void GoToLeaderboards(Leaderboards::LeaderboardCategory category,
                        std::function<void()> closeAction);
  void OnClickMenusToggle() {}

  // The store tab and scroll value the last store jump asked for.
  int32_t LastStoreTab() const { return _lastStoreTab; }
  float LastStoreScroll() const { return _lastStoreScroll; }

 private:
  // Shows the wallet's balance of `currency` on its counter, counting to it.
  void ShowOwned(Currency currency);
  std::vector<engine::ListenerToken> _tokens;
  int32_t _lastStoreTab = -1;
  float _lastStoreScroll = 0;
};
