/*
 * Runs the widget-toolkit home screen and the shared layer of counters, badges and section buttons
 * that goes with it. A section button leads to OnClickMenuToggle, which walks MainMenuToggles,
 * opens the chosen section, closes the others and takes the home menu off the screen; OnClickHome
 * is the way back. The layer registers itself in Awake and withdraws in OnDestroy, and other code
 * reaches it through Current. Account changes arrive as LocalUserLoader events, though a wallet
 * counter holds back while its jar is open. Store shortcuts select the store section first and
 * then ask the store for a tab.
 */
#include "foundation/home_menu.h"
#include "foundation/settings_popups.h"

#include <cmath>
#include <memory>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "chat/topics/chat_topics_menu.h"
#include "data/enum_names.h"
#include "data/vgood_category.h"
#include "engine/log.h"
#include "foundation/general_events_holder.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/ui_notif_num.h"
#include "match/rooms_menus.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "social/profile/ui_badges.h"
#include "social/profile/ui_level_exp_bar.h"
#include "social/profile/ui_profile_holder.h"
#include "store/store_menu.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// The static lives inside the function, so it is built on first use and does not depend on the
// start-up order of source files. Returning a reference lets Awake and OnDestroy replace the
// entry.
engine::Ref<StaticLayerMenu>& CurrentLayer() {
  static engine::Ref<StaticLayerMenu> layer;
  return layer;
}

void Report(MainMenuBtnType type) {
  LocalUserLoader::OnMainMenuBtnClicked.Invoke(type);
}

}  // namespace

// ---- MainMenuToggle

bool MainMenuToggle::ToggleValue() const {
  // A record without a toggle reads as off even when its section was just chosen, so
  // OnClickMenuToggle tests that case separately.
  return Toggle && Toggle->value();
}

void MainMenuToggle::ExecuteState(bool open, std::function<void()> customOpenAction) {
  // The change event is left on, so the toggle's listeners hear of a section picked by code as
  // well. They run before any menu here opens or closes.
  if (Toggle) Toggle->Set(open, true);
  if (open) {
    Report(ToggleType);
    // The report has gone out already, so a section whose opening is controlled elsewhere is still
    // reported. The custom action is dropped on this path, as there is no opening for it to
    // follow.
    if (disableMenuOpenControl || !MenuComponent) return;
    MenuComponent->Open();
    // Here the action follows the opening, unlike a canvas section's CustomOpenAction, which takes
    // its place.
    if (customOpenAction)
      MenuComponent->OnOpeningComplete.AddListener(std::move(customOpenAction), "CustomOpenAction");
    return;
  }
  if (MenuComponent && MenuComponent->IsOpen) MenuComponent->Close();
  // Attached menus are closed even when the record has no MenuComponent.
  for (auto& menu : AttachedMenus)
    if (menu && menu->IsOpen) menu->Close();
}

// ---- HomeMenu

void HomeMenu::Awake() {
  Menu::Awake();
  LocalUserLoader::OnInventoryUpdated.AddListener(
      this, [this] { UpdateLootBoxesNotifNum(); }, "UpdateLootBoxesNotifNum");
}

void HomeMenu::OnDestroy() {
  // The event is shared and outlives this menu, so the listener holding this has to go with it.
  LocalUserLoader::OnInventoryUpdated.RemoveListenersOf(this);
}

void HomeMenu::Start() {
  if (b_openDevOptions)
    b_openDevOptions->gameObject().SetActive(LocalUserLoader::User &&
                                             LocalUserLoader::User->IsTester);
  // The play buttons start disabled and wait for a later call with true.
  SetEnablePlayButtons(false);
  if (b_playNow)
    b_playNow->onClick->Add(
        this, [this] { OnClickPlayNow(); }, "OnClickPlayNow");
  if (b_singlePlay)
    b_singlePlay->onClick->Add(
        this, [this] { OnClickSinglePlay(); }, "OnClickSinglePlay");
  if (b_packs)
    b_packs->onClick->Add(
        this, [this] { OnClickOpenPacks(); }, "OnClickOpenPacks");
  if (b_leagues)
    b_leagues->onClick->Add(
        this, [this] { OnClickTournaments(); }, "OnClickTournaments");
  // This button leads to the list of rooms; OnClickCreateRoom, which asks the manager for a new
  // room directly, is a separate route.
  if (b_createRoom)
    b_createRoom->onClick->Add(
        this, [this] { OnClickRooms(); }, "OnClickRooms");
}

void HomeMenu::Open() {
  Menu::Open();
  OnHomeMenuOpen.Invoke();
  if (offersIconsMenu) offersIconsMenu->Open();
  if (leaguesTop3Menu) leaguesTop3Menu->Open();
  // The count is read afresh on each opening, so the badge is right even if no inventory event has
  // come since Awake.
  UpdateLootBoxesNotifNum();
  // Raised last, so listeners find the side menus opened and the badge updated.
  if (auto* events = GeneralEventsHolder::Instance()) events->OnHomeMenuOpened.Invoke();
}

void HomeMenu::Close() {
  Menu::Close();
  if (offersIconsMenu && offersIconsMenu->IsOpen) offersIconsMenu->Close();
  if (leaguesTop3Menu && leaguesTop3Menu->IsOpen) leaguesTop3Menu->Close();
}

void HomeMenu::SetEnablePlayButtons(bool enabled) {
  // Stored before the check below, so the requested state is remembered even when there are no
  // buttons to apply it to.
  _playButtonsEnabled = enabled;
  // b_playNow stands for the whole group: without it none of the other buttons is touched, packs
  // included.
  if (!b_playNow) return;
  for (auto* button : {b_playNow.get(), b_createRoom.get(), b_singlePlay.get(),
                       b_quickPlayNow.get(), b_openRooms.get()})
    if (button) button->SetIsEnabled(enabled);
  // Packs stay enabled whatever the argument says.
  if (b_packs) b_packs->SetIsEnabled(true);
}

void HomeMenu::UpdateLootBoxesNotifNum() {
  if (!cmp_lootBoxesNotifNum) return;
  const auto& user = LocalUserLoader::User;
  // No user or no inventory gives 0, which is still passed on so that an old count does not
  // linger.
  const int32_t boxes = user && user->Inventory
                            ? user->Inventory->GetOwnedNumberOfCategory(VGoodCategory::lootBox)
                            : 0;
  cmp_lootBoxesNotifNum->ToggleInvisibility(boxes);
}

void HomeMenu::OpenTutorials() {
  Open();
  // The text has to parse as a MainMenuBtnType; otherwise the layer ignores the call and home
  // simply stays open.
  if (auto* layer = StaticLayerMenu::Current()) layer->OnClickMenuToggle("SinglePlay");
}

void HomeMenu::OnClickRooms() {
  Report(MainMenuBtnType::CreateNewRoom);
  // Home closes only once a rooms menu has been found, so a scene without one keeps its home
  // screen.
  if (auto* rooms = MenusRefCache::GetMenu<RoomsMenu>()) {
    Close();
    rooms->OpenRoomsList();
  }
}

void HomeMenu::OnClickCreateRoom() {
  // With button animations switched off the offers icons stay as they are.
  if (_enableButtonsAnims && offersIconsMenu && offersIconsMenu->IsOpen) offersIconsMenu->Close();
  if (auto* manager = RoomsManager::Instance()) manager->RequestCreateNewRoom();
}

void HomeMenu::OnClickPlayNow() {
  if (_enableButtonsAnims && offersIconsMenu && offersIconsMenu->IsOpen) offersIconsMenu->Close();
}

void HomeMenu::OnClickChatTopcis() {
  if (_enableButtonsAnims && offersIconsMenu && offersIconsMenu->IsOpen) offersIconsMenu->Close();
  Report(MainMenuBtnType::ChatTopics);
  if (auto* menu = MenusRefCache::GetMenu<ChatTopics::UI::ChatTopicsMenu>()) menu->Open();
}

// The exit is the same for each button type: the offers icons close. _enableButtonsAnims is not
// consulted here.
void HomeMenu::AnimateButtonsExit(MainMenuBtnType) {
  if (offersIconsMenu && offersIconsMenu->IsOpen) offersIconsMenu->Close();
}

void HomeMenu::AnimateButtonsEnter() {
  if (offersIconsMenu) offersIconsMenu->Open();
}

// ---- StaticLayerMenu

StaticLayerMenu* StaticLayerMenu::Current() {
  // Gives null while no layer is registered, so callers test the result as OpenTutorials does.
  return CurrentLayer().get();
}

void StaticLayerMenu::Awake() {
  Menu::Awake();
  // The last layer to wake becomes the current one.
  CurrentLayer() = engine::Ref<StaticLayerMenu>(this);
  auto avatar = [this] { UpdateAvatarInfo(); };
  LocalUserLoader::OnEquipsUpdated.AddListener(this, avatar, "UpdateAvatarInfo");
  LocalUserLoader::OnUserUpdated.AddListener(this, avatar, "UpdateAvatarInfo");
  LocalUserLoader::OnStatsUpdated.AddListener(this, avatar, "UpdateAvatarInfo");
  LocalUserLoader::OnWalletUpdated.AddListener(
      this, [this] { UpdateWalletData(); }, "UpdateWalletData");
  mainMenuButtonsMap.clear();
  // The map points into MainMenuToggles, so that vector must not grow or be reordered later
  // without filling the map again. When two records share a type, emplace keeps the first.
  for (auto& toggle : MainMenuToggles) mainMenuButtonsMap.emplace(toggle.ToggleType, &toggle);
  // While the jar is open UpdateWalletData leaves this counter alone, so each landing has to
  // refresh it.
  if (auto* jar = coinsJar.get())
    jar->OnItemLanded.AddListener(
        this, [this] { ShowOwned(Currency::coins); }, "ShowOwnedCoins");
  if (auto* jar = gemsJar.get())
    jar->OnItemLanded.AddListener(
        this, [this] { ShowOwned(Currency::gems); }, "ShowOwnedGems");
}

void StaticLayerMenu::OnDestroy() {
  LocalUserLoader::OnEquipsUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnUserUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnStatsUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnWalletUpdated.RemoveListenersOf(this);
  if (auto* jar = coinsJar.get()) jar->OnItemLanded.RemoveListenersOf(this);
  if (auto* jar = gemsJar.get()) jar->OnItemLanded.RemoveListenersOf(this);
  // Only the layer still registered clears the entry. If a new layer wakes before the old one is
  // destroyed, the old one must not wipe out its successor.
  if (CurrentLayer().get() == this) CurrentLayer() = {};
}

void StaticLayerMenu::Start() {
  LocalUserLoader::OnMenuSceneLoaded.Invoke();
  // Unset buttons are skipped, so a scene may leave some of them out.
  auto bind = [this](const engine::Ref<ui::Button>& b, std::function<void()> fn, const char* name) {
    if (b) b->onClick->Add(this, std::move(fn), name);
  };
  bind(
      b_gems, [this] { GoToStoreGemsCurrencies(); }, "GoToStoreGemsCurrencies");
  bind(
      b_coins, [this] { GoToStoreCoinsCurrencies(); }, "GoToStoreCoinsCurrencies");
  bind(
      b_leaderboards, [this] { OnClickLeaderboards(); }, "OnClickLeaderboards");
  bind(
      b_profile, [this] { OnClickProfile(); }, "OnClickProfile");
  bind(
      b_settings, [this] { OnClickSettings(); }, "OnClickSettings");
  bind(
      b_friends, [this] { OnClickFriends(); }, "OnClickFriends");
  bind(
      b_friendsRight, [this] { OnClickFriends(); }, "OnClickFriends");
  bind(
      b_notifs, [this] { OnClickNotifs(); }, "OnClickNotifs");
  bind(
      b_inbox, [this] { OnClickInbox(); }, "OnClickInbox");
  bind(
      b_home, [this] { OnClickHome(); }, "OnClickHome");
  // Each section's button selects its section.
  for (auto& toggle : MainMenuToggles) {
    // The click keeps its own copy of the name, which OnClickMenuToggle parses back into the type.
    // Capturing the loop's reference instead would tie the listener to the vector's storage.
    const std::string name(EnumToString(toggle.ToggleType));
    bind(
        toggle.Button, [this, name] { OnClickMenuToggle(name); }, "OnClickMenuToggle");
  }
}

void StaticLayerMenu::Open() {
  Menu::Open();
  // The events tell of changes only, so both displays are brought up to date on each opening.
  UpdateAvatarInfo();
  UpdateWalletData();
}

void StaticLayerMenu::UpdateAvatarInfo() {
  // Without a user the profile, badges and level bar keep what they last showed.
  if (cmp_profileHolder && LocalUserLoader::User)
    cmp_profileHolder->UpdateUser(LocalUserLoader::User, true, 0);
  if (cmp_badges && LocalUserLoader::User) cmp_badges->UpdateData(LocalUserLoader::User);
  if (levelExpBar && LocalUserLoader::User) levelExpBar->UpdateData(LocalUserLoader::User);
}

void StaticLayerMenu::UpdateWalletData() {
  // A counter that claimed icons are flying to shows its balance as they land.
  if (!coinsJar || !coinsJar->IsOpen()) ShowOwned(Currency::coins);
  if (!gemsJar || !gemsJar->IsOpen()) ShowOwned(Currency::gems);
}

void StaticLayerMenu::ShowOwned(Currency currency) {
  const auto& user = LocalUserLoader::User;
  // There are two outcomes only, so pass coins or gems: any other currency would be written into
  // the gems counter.
  const engine::Ref<ui::Button>& counter = currency == Currency::coins ? b_coins : b_gems;
  if (!user || !user->Wallet || !counter) return;
  const double owned = user->Wallet->GetOwnedMoneyOfCurrency(currency);
  // The fraction is cut off, not rounded, so a balance of 99.9 counts to 99.
  SetTextWithCounterEffect(counter->GetComponentInChildren<ui::Label>(true),
                           std::to_string(static_cast<int64_t>(std::trunc(owned))));
}

void StaticLayerMenu::UpdateNotifNum(int32_t friendsUpdates, int32_t inboxUpdates,
                                     int32_t newNotifications) {
  // As on the canvas layer, -1 leaves a badge untouched and 0 is a real count: (2, -1, 0) sets
  // friends to 2, skips the inbox and sets notifications to 0.
  if (friendsUpdates != -1 && cmp_friendsNotifNum)
    cmp_friendsNotifNum->ToggleInvisibility(friendsUpdates);
  if (inboxUpdates != -1 && cmp_inboxNotifNum) cmp_inboxNotifNum->ToggleInvisibility(inboxUpdates);
  if (newNotifications != -1 && cmp_notifsNotifNum)
    cmp_notifsNotifNum->ToggleInvisibility(newNotifications);
}

void StaticLayerMenu::OnClickMenuToggle(const std::string& menuName,
                                        std::function<void()> customOpenAction) {
  const auto type = EnumParse<MainMenuBtnType>(menuName);
  // An unknown name changes nothing: the open section and the home menu stay as they are.
  if (!type) return;
  for (auto& toggle : MainMenuToggles) {
    const bool chosen = toggle.ToggleType == *type;
    // Records are handled in list order, so a section listed before the chosen one closes before
    // it opens, and one listed after closes later. Only the chosen record gets the custom action.
    toggle.ExecuteState(chosen, chosen ? customOpenAction : std::function<void()>());
    // A section without a toggle of its own still takes the screen from the home menu.
    if ((toggle.ToggleValue() || (chosen && !toggle.Toggle)) && homeMenu && homeMenu->IsOpen)
      homeMenu->Close();
  }
}

void StaticLayerMenu::OnClickHome() {
  // Switching the sections off sends no report, since ExecuteState reports openings only. They
  // close before home opens.
  for (auto& toggle : MainMenuToggles) toggle.ExecuteState(false, {});
  if (homeMenu) homeMenu->Open();
  OnClickBackToHome.Invoke();
  // Listeners are used up by one return home and must subscribe again for the next.
  OnClickBackToHome.RemoveAllListeners();
}

// Leaves the sections as they are and keeps the listeners subscribed, which sets it apart from
// OnClickHome.
void StaticLayerMenu::OnClickHomeRegardless() {
  if (homeMenu) homeMenu->Open();
  OnClickBackToHome.Invoke();
}

void StaticLayerMenu::GoToStoreCurrencies(Currency currency) {
  float scroll = 0;
  // Coins ask for scroll 0 and gems for 1, and the three currencies matched by name below share
  // the coins position. Any other currency returns before the store is selected, so the screen
  // does not change.
  switch (currency) {
    case Currency::coins:
      scroll = 0;
      break;
    case Currency::gems:
      scroll = 1;
      break;
    default:
      if (EnumToString(currency) == "ducks" || EnumToString(currency) == "dates" ||
          EnumToString(currency) == "sheeps") {
        scroll = 0;
        break;
      }
      return;
  }
  OnClickMenuToggle("Store");
  // Tab and scroll are recorded before the store is looked up, so the fields hold the last request
  // even when no store is current.
  _lastStoreTab = StoreMenu::kCurrenciesTab;
  _lastStoreScroll = scroll;
  if (StoreMenu* store = StoreMenu::Current()) store->OpenCategory(_lastStoreTab, scroll);
}

void StaticLayerMenu::ClickStoreAndOpenCateg(int32_t categ) {
  OnClickMenuToggle("Store");
  _lastStoreTab = categ;
  // Resets the scroll, so a 1 recorded by an earlier gems request does not carry over to this tab.
  _lastStoreScroll = 0;
  if (StoreMenu* store = StoreMenu::Current()) store->OpenCategory(categ, 0);
}

void StaticLayerMenu::OnClickChatTopics() {
  Report(MainMenuBtnType::ChatTopics);
  // Opens the menu straight from the map without walking the bar, so the other sections and home
  // keep their state.
  auto it = mainMenuButtonsMap.find(MainMenuBtnType::ChatTopics);
  if (it != mainMenuButtonsMap.end() && it->second->MenuComponent)
    it->second->MenuComponent->Open();
}

void StaticLayerMenu::OnClickProfile() {
  Report(MainMenuBtnType::Profile);
}

void StaticLayerMenu::OnClickInbox() {
  Report(MainMenuBtnType::Inbox);
  engine::Debug::Log("The inbox opens with the social screens");
}

void StaticLayerMenu::OnClickFriends() {
  Report(MainMenuBtnType::Friends);
  engine::Debug::Log("The friends popup opens with the social screens");
}

void StaticLayerMenu::OnClickSettings() {
  Report(MainMenuBtnType::Settings);
  if (auto* settings = MenusRefCache::GetMenu<SettingsPopup>()) settings->Open();
}

void StaticLayerMenu::OnClickNotifs() {
  Report(MainMenuBtnType::Notifications);
  if (cmp_notifsNotifNum) cmp_notifsNotifNum->ToggleInvisibility(0);
}

void StaticLayerMenu::OnClickLeaderboards() {
  if (leaderboardsMainMenu) leaderboardsMainMenu->Open();
}

void StaticLayerMenu::CloseLeaderboards() {
  if (leaderboardsMainMenu && leaderboardsMainMenu->IsOpen) leaderboardsMainMenu->Close();
}

void StaticLayerMenu::GoToLeaderboards(Leaderboards::LeaderboardCategory category,
                                       std::function<void()> closeAction) {
  Menu* board = leaderboardsMainMenu.get();
  // Without a board nothing opens and closeAction is dropped.
  if (!board) return;
  if (closeAction) {
    // The listener has to remove itself after one closing, but its token is known only once
    // AddListener has returned. The lambda therefore shares a token that the assignment fills in,
    // and reads the finished value when the board closes.
    auto token = std::make_shared<engine::ListenerToken>();
    *token = board->OnClosingComplete.AddListener(
        [board, token, action = std::move(closeAction)] {
          // Removal comes first, so if the action opens and closes the board again it is not
          // called a second time.
          board->OnClosingComplete.RemoveListener(*token);
          action();
        },
        "CloseAction");
  }
  // Only the full leaderboards menu takes a category; any other Menu set in the field opens
  // plainly and the category is ignored.
  if (auto* menu = dynamic_cast<Leaderboards::UI::LeaderboardsMainMenu*>(board))
    menu->Open(category);
  else
    board->Open();
}
