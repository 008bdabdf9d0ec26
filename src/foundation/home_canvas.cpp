/*
 * Runs the canvas-toolkit home screen and its top layer. HomeCanvas wires its buttons in Start and
 * turns clicks into a scene load, cached menus or reports of the clicked button type.
 * StaticLayerCanvas looks after wallet counters, badges and the bottom bar, where a toggle change
 * leads to one walk that opens the sections switched on and closes the others. Other screens
 * borrow its back button through SubscribeOnBackButton; a click returns home and shortly
 * afterwards drops the borrowed listeners. Both classes subscribe to shared account events in
 * Awake and must unsubscribe in OnDestroy.
 */
#include "foundation/home_canvas.h"

#include <cmath>
#include <vector>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "chat/topics/chat_topics_menu.h"
#include "data/enum_names.h"
#include "data/vgood_category.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/scenes.h"
#include "foundation/settings_popups.h"
#include "foundation/ui_notif_num.h"
#include "match/room_tiers_menu.h"
#include "tutorial/tutorials_menu.h"
#include "ui/animator.h"
#include "ui/controls.h"

namespace {

void Report(MainMenuBtnType type) {
  LocalUserLoader::OnMainMenuBtnClicked.Invoke(type);
}

// A button left unset in the scene is skipped, so Start can list its buttons without checking each
// one.
void Bind(CanvasBase* owner, const engine::Ref<ui::CanvasButton>& button, std::function<void()> fn,
          const char* name) {
  if (button) button->onClick.AddListener(owner, std::move(fn), name);
}

// When the cache has no menu of type M the click has no further effect.
template <class M>
void OpenCached() {
  if (M* menu = MenusRefCache::GetMenu<M>()) menu->Open();
}

}  // namespace

// ---- MainCanvasToggle

void MainCanvasToggle::UpdateMenuState(bool open, std::function<void()>) {
  // Without a main menu the record does nothing: no report is sent and AttachedMenus are not
  // closed either.
  if (!MenuComponent) return;
  if (open) {
    Report(ToggleType);
    // The click has been reported by now, so a section with its own action still shows up in the
    // reports. The action is not cleared here and also answers later openings.
    if (CustomOpenAction) {
      CustomOpenAction();
      return;
    }
    MenuComponent->Open();
    return;
  }
  // A walk of the bar passes false for each unselected section, including those already closed, so
  // IsOpen keeps Close from running on them again.
  if (MenuComponent->IsOpen) MenuComponent->Close();
  for (auto& menu : AttachedMenus)
    if (menu && menu->IsOpen) menu->Close();
}

// ---- HomeCanvas

void HomeCanvas::Awake() {
  CanvasBase::Awake();
  LocalUserLoader::OnInventoryUpdated.AddListener(
      this, [this] { UpdateLootBoxesNotifNum(); }, "UpdateLootBoxesNotifNum");
}

void HomeCanvas::OnDestroy() {
  // The event outlives this object, and the listener captures this; left behind, it would call
  // into a destroyed component.
  LocalUserLoader::OnInventoryUpdated.RemoveListenersOf(this);
}

void HomeCanvas::Start() {
  EnablePlayButtons(false);
  // With no user loaded the button is hidden, just as for a user who is not a tester. The state is
  // the one found when Start runs.
  if (btn_openDevOptions)
    btn_openDevOptions->gameObject().SetActive(LocalUserLoader::User &&
                                               LocalUserLoader::User->IsTester);
  // The scene is loaded by the text of its enum entry, so the entry and the scene must carry the
  // same name.
  Bind(
      this, btn_playNow, [] { engine::SceneManager::LoadScene(EnumToString(Scenes::MenuScene)); },
      "LoadMenuScene");
  Bind(
      this, btn_singlePlay, [this] { OnClickSinglePlay(); }, "OnClickSinglePlay");
  Bind(
      this, btn_packs, [this] { OnClickOpenPacks(); }, "OnClickOpenPacks");
  Bind(
      this, btn_leagues, [this] { Close(); }, "Close");
  Bind(
      this, btn_createRoom, [this] { OnClickCreateRoom(); }, "OnClickCreateRoom");
  Bind(
      this, btn_chatTopics, [this] { OnClickChatTopcis(); }, "OnClickChatTopcis");
}

void HomeCanvas::EnablePlayButtons(bool enabled) {
  // These two ignore the argument: EnablePlayButtons(false) leaves play now and leagues clickable,
  // while create room, single play and packs follow it.
  if (btn_playNow) btn_playNow->interactable = true;
  if (btn_leagues) btn_leagues->interactable = true;
  for (auto* button : {btn_createRoom.get(), btn_singlePlay.get(), btn_packs.get()})
    if (button) button->interactable = enabled;
}

void HomeCanvas::AnimateButtonsExit(MainMenuBtnType type) {
  if (!_enableButtonsAnims) return;
  // The trigger is the enum entry's own text, so the animator needs a trigger for each button
  // type, such as SinglePlay.
  if (auto* animator = GetComponent<ui::Animator>()) animator->SetTrigger(EnumToString(type));
}

void HomeCanvas::AnimateButtonsEnter() {
  if (!_enableButtonsAnims) return;
  if (auto* animator = GetComponent<ui::Animator>()) animator->SetTrigger("enter");
}

void HomeCanvas::OnClickPlayNow() {
  AnimateButtonsExit(MainMenuBtnType::PlayNow);
  OpenCached<RoomTiersSelectionMenu>();
}

void HomeCanvas::OnClickSinglePlay() {
  AnimateButtonsExit(MainMenuBtnType::SinglePlay);
  Report(MainMenuBtnType::SinglePlay);
  OpenCached<TutorialsMenu>();
}

void HomeCanvas::OnClickOpenPacks() {
  AnimateButtonsExit(MainMenuBtnType::OpenPacks);
  Report(MainMenuBtnType::OpenPacks);
  engine::Debug::Log("The loot boxes open with the progression screens");
}

void HomeCanvas::OnClickChatTopcis() {
  AnimateButtonsExit(MainMenuBtnType::ChatTopics);
  Report(MainMenuBtnType::ChatTopics);
  OpenCached<ChatTopics::UI::ChatTopicsMenu>();
}

void HomeCanvas::OnClickTournaments() {
  AnimateButtonsExit(MainMenuBtnType::Leagues);
  Report(MainMenuBtnType::Leagues);
  engine::Debug::Log("The cups open with the progression screens");
}

void HomeCanvas::OnClickCreateRoom() {
  AnimateButtonsExit(MainMenuBtnType::CreateNewRoom);
  Report(MainMenuBtnType::CreateNewRoom);
}

void HomeCanvas::UpdateLootBoxesNotifNum() {
  if (!cmp_lootBoxesNotifNum) return;
  const auto& user = LocalUserLoader::User;
  // A missing user or inventory counts as 0 boxes, so the badge is still updated instead of
  // keeping an earlier user's number.
  const int32_t boxes = user && user->Inventory
                            ? user->Inventory->GetOwnedNumberOfCategory(VGoodCategory::lootBox)
                            : 0;
  cmp_lootBoxesNotifNum->ToggleInvisibility(boxes);
}

void HomeCanvas::Close() {
  CanvasBase::Close();
}

// ---- StaticLayerCanvas

void StaticLayerCanvas::Awake() {
  CanvasBase::Awake();
  LocalUserLoader::OnEquipsUpdated.AddListener(
      this, [this] { UpdateAvatarInfo(); }, "UpdateAvatarInfo");
  LocalUserLoader::OnUserUpdated.AddListener(
      this, [this] { UpdateAvatarInfo(); }, "UpdateAvatarInfo");
  LocalUserLoader::OnStatsUpdated.AddListener(
      this, [this] { UpdateAvatarInfo(); }, "UpdateAvatarInfo");
  LocalUserLoader::OnWalletUpdated.AddListener(
      this, [this] { UpdateWalletData(); }, "UpdateWalletData");
}

void StaticLayerCanvas::OnDestroy() {
  // Mirrors Awake event for event; a subscription added there needs its removal here.
  LocalUserLoader::OnEquipsUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnUserUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnStatsUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnWalletUpdated.RemoveListenersOf(this);
}

void StaticLayerCanvas::Start() {
  // Listeners of this event run before the buttons below are bound.
  LocalUserLoader::OnMenuSceneLoaded.Invoke();
  for (auto* holder : {ch_Coins.get(), ch_Gems.get()})
    if (holder) holder->AddCurrencyButtonAction([this] { GoToStoreCurrencies(); });
  Bind(
      this, btn_leaderboards, [this] { OnClickLeaderboards(); }, "OnClickLeaderboards");
  Bind(
      this, btn_profile, [this] { OnClickProfile(); }, "OnClickProfile");
  Bind(
      this, btn_inbox, [this] { OnClickInbox(); }, "OnClickInbox");
  Bind(
      this, btn_settings, [this] { OnClickSettings(); }, "OnClickSettings");
  Bind(
      this, btn_friends, [this] { OnClickFriends(); }, "OnClickFriends");
  Bind(
      this, btn_friendsRight, [this] { OnClickFriends(); }, "OnClickFriends");
  Bind(
      this, btn_notifs, [this] { OnClickNotifs(); }, "OnClickNotifs");
  Bind(
      this, btn_SharedBackButton, [this] { OnClickBackButton(); }, "OnClickBackButton");
  for (auto& toggle : MainMenuToggles)
    if (toggle.Toggle)
      toggle.Toggle->onValueChanged.AddListener(
          this,
          [this](bool) {
            // A switch in a group changes two toggles: the bar is walked once, after both.
            CancelInvoke("OnClickMenusToggle");
            // When section A goes off and B on, the first event queues a walk and the second
            // cancels and queues it again. The walk that runs then reads A as off and B as on.
            Invoke("OnClickMenusToggle", 0, [this] { OnClickMenusToggle(); });
          },
          "OnClickMenusToggle");
  ShowBackButton(false);
}

void StaticLayerCanvas::Open() {
  CanvasBase::Open();
  UpdateWalletData();
}

void StaticLayerCanvas::UpdateWalletData() {
  const auto& user = LocalUserLoader::User;
  // Without a wallet the counters keep their last numbers rather than dropping to zero.
  if (!user || !user->Wallet) return;
  // Cuts towards zero instead of rounding: 12.9 shows as 12, so the counter does not promise a
  // coin that is not fully owned.
  auto whole = [](double v) { return static_cast<int64_t>(std::trunc(v)); };
  if (ch_Coins)
    ch_Coins->UpdateContent(whole(user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins)));
  if (ch_Gems) ch_Gems->UpdateContent(whole(user->Wallet->GetOwnedMoneyOfCurrency(Currency::gems)));
}

void StaticLayerCanvas::UpdateNotifNum(int friendsUpdates, int inboxUpdates, int newNotifications) {
  auto badge = [](const engine::Ref<ui::CanvasButton>& button) -> UGI_NotifNum* {
    return button ? button->GetComponentInChildren<UGI_NotifNum>(true) : nullptr;
  };
  // The value -1 means leave this badge alone, while 0 is a real count and is passed on.
  // UpdateNotifNum(-1, 3, 0) skips friends, gives the inbox 3 and the notifications 0.
  if (friendsUpdates != -1)
    if (auto* b = badge(btn_friends)) b->ToggleInvisibility(friendsUpdates);
  if (inboxUpdates != -1)
    if (auto* b = badge(btn_inbox)) b->ToggleInvisibility(inboxUpdates);
  if (newNotifications != -1)
    if (auto* b = badge(btn_notifs)) b->ToggleInvisibility(newNotifications);
}

// One flag drives both in opposite directions, so the back button and the top right buttons take
// turns on the screen.
void StaticLayerCanvas::ShowBackButton(bool show) {
  if (btn_SharedBackButton) btn_SharedBackButton->gameObject().SetActive(show);
  if (goTopRightButtons) goTopRightButtons->SetActive(!show);
}

bool StaticLayerCanvas::BackButtonShown() const {
  // Reads the button's own flag, the one ShowBackButton sets, so a hidden parent does not change
  // the answer.
  return btn_SharedBackButton && btn_SharedBackButton->gameObject().activeSelf();
}

// The call joins OnClickBackButton on the button instead of replacing it, so one click does both.
// It stays until ClearListeners runs, and whatever it captures must live that long.
void StaticLayerCanvas::SubscribeOnBackButton(std::function<void()> call) {
  ShowBackButton(true);
  if (btn_SharedBackButton) btn_SharedBackButton->onClick.AddListener(std::move(call), "Borrowed");
}

void StaticLayerCanvas::ClearListeners() {
  if (!btn_SharedBackButton) return;
  // This removes the layer's own handler too, which is why it is bound again straight away;
  // otherwise the back button would no longer lead home.
  btn_SharedBackButton->onClick.RemoveAllListeners();
  btn_SharedBackButton->onClick.AddListener(
      this, [this] { OnClickBackButton(); }, "OnClickBackButton");
}

void StaticLayerCanvas::OnClickBackButton() {
  // Home opens before OnClickBackToHome is raised below, so its listeners find the home screen
  // already open.
  if (auto* home = MenusRefCache::GetMenu<HomeMenu>()) {
    home->Open();
    home->AnimateButtonsEnter();
  } else if (homeCanvas) {
    homeCanvas->Open();
    homeCanvas->AnimateButtonsEnter();
  }
  ShowBackButton(false);
  // This method runs from the button's own onClick, so clearing the listeners right here could
  // drop a borrowed action before its turn. The cleanup waits 0.1 seconds, and another click
  // within that time restarts the wait instead of queuing a second cleanup.
  CancelInvoke("ClearListeners");
  Invoke("ClearListeners", 0.1f, [this] { ClearListeners(); });
  OnClickBackToHome.Invoke();
  // A listener serves one return home; a screen interested in the next one has to subscribe again.
  OnClickBackToHome.RemoveAllListeners();
}

void StaticLayerCanvas::OnClickMenusToggle() {
  // The loop may run a custom action that changes the list: walk a copy of the states.
  std::vector<bool> states;
  // A record without a toggle counts as off, so its section is closed if it was open.
  for (auto& toggle : MainMenuToggles) states.push_back(toggle.Toggle && toggle.Toggle->value());
  // Both sizes are tested each time round: records added during the walk have no saved state and
  // are left out, and a shortened list ends it early.
  for (size_t i = 0; i < MainMenuToggles.size() && i < states.size(); ++i)
    MainMenuToggles[i].UpdateMenuState(states[i]);
  // Picking a section while the back button is shown counts as pressing it, so the screen that
  // borrowed the button gets its call.
  if (BackButtonShown()) btn_SharedBackButton->onClick.Invoke();
}

void StaticLayerCanvas::GoToToggleMenu(int) {
  OnClickMenusToggle();
}

void StaticLayerCanvas::GoToToggleMenuByBtnName(const std::string&) {
  OnClickMenusToggle();
}

void StaticLayerCanvas::GoToStoreCurrencies() {
  // The store is expected as the second record of the bar, so the order of MainMenuToggles in the
  // scene matters. With fewer than two records there is nowhere to go.
  if (MainMenuToggles.size() < 2) return;
  MainCanvasToggle& store = MainMenuToggles[1];
  store.CustomOpenAction = [] {};
  // The switch is made without its change event, so the bar is walked once, here.
  if (store.Toggle) store.Toggle->Set(true, false);
  OnClickMenusToggle();
}

void StaticLayerCanvas::GoToStoreOffers() {
  GoToStoreCurrencies();
}

void StaticLayerCanvas::OnClickProfile() {
  Report(MainMenuBtnType::Profile);
}

void StaticLayerCanvas::OnClickInbox() {
  Report(MainMenuBtnType::Inbox);
  engine::Debug::Log("The inbox opens with the social screens");
}

void StaticLayerCanvas::OnClickFriends() {
  Report(MainMenuBtnType::Friends);
  engine::Debug::Log("The friends popup opens with the social screens");
}

void StaticLayerCanvas::OnClickSettings() {
  Report(MainMenuBtnType::Settings);
  OpenCached<SettingsPopup>();
}

void StaticLayerCanvas::OnClickNotifs() {
  Report(MainMenuBtnType::Notifications);
  // The click alone sets the badge to 0; the next UpdateNotifNum with a count other than -1 sets
  // it again.
  if (btn_notifs)
    if (auto* badge = btn_notifs->GetComponentInChildren<UGI_NotifNum>(true))
      badge->ToggleInvisibility(0);
}

void StaticLayerCanvas::OnClickLeaderboards() {
  if (leaderboardsMainMenu) leaderboardsMainMenu->Open();
}

void StaticLayerCanvas::GoToLeaderboards(std::function<void()> closeAction) {
  // Without a board the closeAction is dropped and does not run, so a caller must not depend on
  // it.
  if (!leaderboardsMainMenu) return;
  leaderboardsMainMenu->OnClosingComplete.AddListener(std::move(closeAction), "CloseAction");
  leaderboardsMainMenu->Open();
}
