/*
 * Lists the private rooms others have open, joins or creates one, and shows the inside of a room
 * with its seats and settings. RoomsListMenu polls RoomsManager, which turns the service's answer
 * into RoomInfo objects; Fill hands these to pooled UI_RoomItem widgets, which pass the players on
 * to their seat widgets. RoomsMenu switches between that list and InsideRoomMenu. Inside a room
 * data runs both ways: ShowRoom pushes the room into the controls, and the Handle methods compare
 * a control with the shared _room, store the change there and send it through the current
 * RoomBasedLobby. That loop needs _room to be set before the controls are filled.
 */
#include "match/rooms_menus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/vgood_category.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/arabic_helper.h"
#include "foundation/button_behaviours.h"
#include "foundation/error.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "match/challenge_manager.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_based_lobby.h"
#include "match/room_info.h"
#include "services/braincloud/client.h"
#include "social/profile/ui_profile_holder.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// Gives an empty string while no user is loaded, so a caller comparing it with an owner ID must
// think of an owner ID that is empty too.
std::string LocalId() {
  return LocalUserLoader::User ? LocalUserLoader::User->ID : std::string();
}

// Accepts an unset reference and does nothing, so a widget works with some of its parts left
// unassigned.
void Show(const engine::Ref<engine::GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
// Switches the whole game object that carries the component, not just the component.
template <class C>
void ShowComp(const engine::Ref<C>& c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

// Indexes the players by seat; a null slot means an empty seat. Null players and seat numbers
// outside 0 to 3 are dropped, and when two players claim one seat the first in PlayersData keeps
// it.
std::array<std::shared_ptr<Player>, 4> BySeat(const RoomInfo& room) {
  std::array<std::shared_ptr<Player>, 4> seats{};
  for (const auto& p : room.PlayersData)
    if (p && p->SeatIndex >= 0 && p->SeatIndex < 4 && !seats[p->SeatIndex]) seats[p->SeatIndex] = p;
  return seats;
}

// Pads to at least two digits: 7 gives "07", 12 gives "12" and 123 stays "123". The buffer holds
// the longest 32-bit value with its sign and terminator.
std::string TwoDigits(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

void ShowErrorPopup(const Error& e) {
  MatchShell::ShowError(e);
}

bool InMenuScene() {
  return engine::SceneManager::GetActiveScene().name == "MenuScene";
}

}  // namespace

// ---- RoomsManager

std::vector<std::shared_ptr<RoomInfo>> RoomsManager::ReadListing(const std::string& answer,
                                                                 const std::string& localUserId) {
  std::vector<std::shared_ptr<RoomInfo>> rooms;
  // With exceptions turned off, malformed text yields a discarded value that is not an object, so
  // it ends in the empty result below instead of a throw.
  const Json json = Json::parse(answer, nullptr, false);
  const Json* items = nullptr;
  if (json.is_object() && json.contains("data") && json["data"].is_object() &&
      json["data"].contains("results") && json["data"]["results"].is_object() &&
      json["data"]["results"].contains("items") && json["data"]["results"]["items"].is_array())
    items = &json["data"]["results"]["items"];
  if (!items) return rooms;
  for (const Json& entity : *items) {
    if (!entity.is_object() || !entity.contains("data") || !entity["data"].is_object()) continue;
    const Json& data = entity["data"];
    const auto type = EnumParse<GameType>(data.value("lobbyType", std::string()));
    if (!type) continue;
    auto room = std::make_shared<RoomInfo>(*type);
    room->ID = data.value("id", std::string());
    room->Status = ChallengeStatus::Pending;
    // A missing or unknown status number leaves the room Pending.
    if (data.contains("chalStatus") && data["chalStatus"].is_number_integer())
      if (auto s = EnumFromValue<ChallengeStatus>(data["chalStatus"].get<int32_t>()))
        room->Status = *s;
    // Without settings and a players list there is nothing to fill the seats from, so the entity
    // is dropped.
    if (!data.contains("settings") || !data["settings"].is_object() ||
        !data["settings"].contains("playersData"))
      continue;
    const Json& settings = data["settings"];
    BCGSData bag(settings.dump());
    room->Update(&bag, &settings, nullptr);
    // Scores come from the entity's own "scores" array and not from the settings, hence the reset
    // after Update. Anything but exactly two numbers leaves 0 to 0.
    room->Scores = {0, 0};
    if (data.contains("scores") && data["scores"].is_array() && data["scores"].size() == 2 &&
        data["scores"][0].is_number() && data["scores"][1].is_number())
      room->Scores = {data["scores"][0].get<int32_t>(), data["scores"][1].get<int32_t>()};
    if (room->OwnerID == localUserId) continue;
    // The first room met for an owner wins. This leans on the order of the answer: Req_LoadLobbies
    // asks for the latest createdAt first, so changing that sort would change which room survives
    // here.
    const bool sameOwner = std::any_of(rooms.begin(), rooms.end(),
                                       [&](const auto& r) { return r->OwnerID == room->OwnerID; });
    if (sameOwner) continue;
    rooms.push_back(std::move(room));
  }
  return rooms;
}

// Hands the delegate a null pointer on failure and a list, possibly empty, on success, so callers
// can tell "request failed" from "no rooms". Without a client the delegate runs before this method
// returns.
void RoomsManager::Req_LoadLobbies(RoomsDelegate del) {
  auto bc = Gameplay::LobbyLogic::BCClient();
  if (!bc) {
    if (del) del(nullptr);
    return;
  }
  // Asks for page 1 alone, so 500 entities are the upper limit of what the list can show, before
  // ReadListing filters them.
  const Json context = {{"pagination", {{"rowsPerPage", 500}, {"pageNumber", 1}}},
                        {"searchCriteria", Json::object()},
                        {"sortCriteria", {{"createdAt", -1}, {"updatedAt", -1}}}};
  engine::Ref<RoomsManager> self(this);
  bc->entities().GetPage(
      "currentLobbies", BrainCloud::JsonText(context),
      [self, del](const std::string& answer) {
        engine::Debug::Log("Success | rooms listing");
        auto rooms = ReadListing(answer, LocalId());
        // The manager may be gone when the answer arrives, so the cache is skipped then, but the
        // delegate is still called.
        if (self) self->RoomsCache = rooms;
        engine::Debug::Log("Rooms listed: " + std::to_string(rooms.size()));
        // Points at a local vector: the delegate must copy what it wants to keep, since the
        // pointer is dead once the callback ends.
        if (del) del(&rooms);
      },
      [del](int status, int reasonCode, const std::string& error) {
        engine::Debug::LogWarning("Failed | " + std::to_string(status) + "  " +
                                  std::to_string(reasonCode) + "  " + error);
        if (del) del(nullptr);
      });
}

void RoomsManager::RequestCreateNewRoom() {
  LocalUserLoader::OnMainMenuBtnClicked.Invoke(MainMenuBtnType::CreateNewRoom);
  auto data = std::make_shared<LobbyData>();
  data->GameType = GameType::roomBased;
  data->VsTitle = "VS_TITLE_" + std::string(EnumToString(GameType::roomBased));
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->Play(data);
}

void RoomsManager::Req_JoinRoom(const RoomInfo& roomInfo, int32_t seatIndex,
                                const std::string& password) {
  if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->Req_Join(roomInfo.ID, seatIndex, password);
}

// ---- UI_RoomListPlayerItem

void UI_RoomListPlayerItem::Start() {
  if (b_join)
    b_join->onClick->Add(
        this, [this] { OnClickJoin(); }, "OnClickJoin");
}

// A null player shows the seat as empty. The room is stored in either case because OnClickJoin
// reads its ID and password from it.
void UI_RoomListPlayerItem::UpdateUI(std::shared_ptr<RoomInfo> room,
                                     std::shared_ptr<Player> player) {
  _room = std::move(room);
  Show(goPlayer, player != nullptr);
  Show(goEmpty, player == nullptr);
  if (!player || !player->User || !profileHolder) return;
  // The list is refilled every few seconds, so the profile is redrawn just when the user ID
  // differs from the last one drawn. Emptying the seat leaves both the remembered ID and the
  // hidden profile in place, so they still match if the same user returns.
  if (_shownUserId == player->User->ID) return;
  _shownUserId = player->User->ID;
  profileHolder->UpdateUser(player->User, true, 0);
}

// A room without a password is joined at once; otherwise the join waits for the typed password,
// which goes along with the request and is not compared here.
void UI_RoomListPlayerItem::OnClickJoin() {
  auto* manager = RoomsManager::Instance();
  if (!_room || !manager) return;
  if (_room->Password.empty()) {
    manager->Req_JoinRoom(*_room, seatIndex, "");
    return;
  }
  auto* popups = PopupsManager::Instance();
  if (!popups) return;
  // Room and seat are copied because a list refresh can give this widget another room while the
  // popup is open; the join must go to the room that was clicked.
  auto room = _room;
  const int32_t seat = seatIndex;
  // Static because the callback runs after this method has returned and uses the event without
  // capturing it. All seat widgets share this one event.
  static engine::Event<> passwordDone;
  popups->ShowEnterPassword(passwordDone, "MSG_ENTER_ROOM_PASSWORD",
                            [room, seat](const std::string& typed) {
                              if (auto* m = RoomsManager::Instance())
                                m->Req_JoinRoom(*room, seat, typed);
                              passwordDone.Invoke();
                            });
}

// ---- UI_RoomItem

void UI_RoomItem::UpdateUI(std::shared_ptr<RoomInfo> info) {
  _room = std::move(info);
  if (!_room) return;
  if (l_name) ArabicHelper::AssignKeyToLabel(l_name.get(), _room->Name);
  Show(goHasPassword, !_room->Password.empty());
  Show(goNoPassword, _room->Password.empty());
  Show(goFreePlay, _room->IsFreePlay == 1);
  Show(goRestrictedPlay, _room->IsFreePlay == 0);
  // Icon i stands for 5 * (i + 1) seconds: a speed of 10 lights icon 1, and a speed such as 7
  // lights none.
  for (int i = 0; i < 3; ++i) Show(speedIcons[i], _room->PlaySpeed == 5 * (i + 1));
  const auto bySeat = BySeat(*_room);
  for (int seat = 0; seat < 4; ++seat) {
    if (!seats[seat]) continue;
    auto player = bySeat[seat];
    // While the room is still pending, a seat held by a bot is shown as empty and so can be
    // joined; in any other status the bot is shown.
    if (_room->Status == ChallengeStatus::Pending && player && player->User &&
        player->User->AIType == AITypes::aiBots)
      player = nullptr;
    seats[seat]->UpdateUI(_room, player);
  }
  bool matched = false;
  for (auto& s : statuses) {
    const bool on = s.status == _room->Status;
    matched = matched || on;
    Show(s.display, on);
  }
  // A status with no display of its own falls back to the Playing display, so that the item does
  // not end up without a status.
  if (!matched)
    for (auto& s : statuses)
      if (s.status == ChallengeStatus::Playing) {
        Show(s.display, true);
        break;
      }
  // A pending room has no result yet, so it shows dashes rather than 0 to 0.
  const bool noScores = _room->Status == ChallengeStatus::Pending;
  for (int t = 0; t < 2; ++t)
    if (l_scores[t]) l_scores[t]->SetText(noScores ? "--" : std::to_string(_room->Scores[t]));
}

// ---- UI_InRoomPlayerIem

void UI_InRoomPlayerIem::Awake() {
  if (b_invite)
    b_invite->onClick->Add(
        this, [this] { OnClickInvite(); }, "OnClickInvite");
  if (b_cancelInvite)
    b_cancelInvite->onClick->Add(
        this, [this] { OnClickCancelInvite(); }, "OnClickCancelInvite");
  if (b_kick)
    b_kick->onClick->Add(
        this, [this] { OnClickKickPlayer(); }, "OnClickKickPlayer");
}

// Here isMaster says that the player on this seat owns the room, whereas in UpdateEmptyData it
// says that the local user does. A null player leaves the seat as it was; an empty seat has to go
// through UpdateEmptyData.
void UI_InRoomPlayerIem::UpdatePlayerData(std::shared_ptr<Player> player, bool kickable,
                                          bool isMaster) {
  if (!player) return;
  // A dummy stands for an invited player who has not come in: the empty look stays on beneath the
  // pending mark, and cancelling the invitation takes the place of inviting and kicking.
  if (player->IsDummy) {
    Show(goPlayer, false);
    Show(goEmpty, true);
    ShowComp(b_invite, false);
    Show(goInvitePending, true);
    Show(goDummy, true);
    if (dummyProfileHolder && player->User) dummyProfileHolder->UpdateUser(player->User, true, 0);
    ShowComp(b_cancelInvite, true);
    ShowComp(b_kick, false);
    return;
  }
  Show(goPlayer, true);
  if (profileHolder && player->User) profileHolder->UpdateUser(player->User, true, 0);
  Show(goEmpty, false);
  Show(goInvitePending, false);
  Show(goDummy, false);
  ShowComp(b_cancelInvite, false);
  ShowComp(b_kick, kickable);
  Show(goOwnerIcon, isMaster);
}

// Undoes what the dummy state hid or showed, then lets the owner alone use the invite button.
// Others still see the button, but disabled.
void UI_InRoomPlayerIem::UpdateEmptyData(bool isMaster) {
  Show(goPlayer, false);
  Show(goEmpty, true);
  ShowComp(b_invite, true);
  if (ui::Button* invite = b_invite.get()) {
    // With a countdown after an invitation, a running count keeps the button off.
    if (auto* countdown = invite->GetComponent<UI_InviteFriendButton>()) {
      if (isMaster)
        countdown->EnableButton();
      else
        countdown->DisableButton();
    } else {
      invite->SetIsEnabled(isMaster);
    }
  }
  Show(goInvitePending, false);
  Show(goDummy, false);
  ShowComp(b_cancelInvite, false);
  ShowComp(b_kick, false);
}

void UI_InRoomPlayerIem::OnClickInvite() {
  if (auto lobby = RoomBasedLobby::Current()) lobby->SaveInviteSeatIndex(seatIndex);
  engine::Debug::Log("The friends popup opens with the social screens");
}

void UI_InRoomPlayerIem::OnClickCancelInvite() {
  if (auto lobby = RoomBasedLobby::Current()) lobby->CancelInvitation(seatIndex, false);
}

// The seat number is copied for the answer to the question, and the lobby is looked up when that
// answer comes, as it may have ended by then. With no popup manager the kick goes ahead without a
// question.
void UI_InRoomPlayerIem::OnClickKickPlayer() {
  const int32_t seat = seatIndex;
  auto kick = [seat](bool yes) {
    if (!yes) return;
    if (auto lobby = RoomBasedLobby::Current()) lobby->Req_KickPlayer(seat);
  };
  if (auto* popups = PopupsManager::Instance())
    popups->ShowQuestion("MSG_SURE_TO_REMOVE_PLAYER_FROM_ROOM", kick);
  else
    kick(true);
}

// ---- UI_PlaySpeedControl

void UI_PlaySpeedControl::Awake() {
  for (auto& t : speedToggles)
    if (t)
      t->onChange->Add(
          this, [this] { OnSpeedToggleChange(); }, "OnSpeedToggleChange");
}

// The first toggle that is on decides: the second one gives 5 * 2 = 10. If none is on, the speed
// stays as it was. The new value must be stored before the room menu is told, because
// HandlePlaySpeedChanged reads it from this control.
void UI_PlaySpeedControl::OnSpeedToggleChange() {
  if (_forcing) return;
  for (int i = 0; i < 3; ++i)
    if (speedToggles[i] && speedToggles[i]->value()) {
      playSpeed = 5 * (i + 1);
      break;
    }
  UpdateUIWithSpeed(false);
  if (auto* inside = engine::FindObjectOfType<InsideRoomMenu>(true))
    inside->HandlePlaySpeedChanged();
  OnValueChanged.Invoke();
}

// Pass true when the speed came from code and the toggles must follow it; after a user's click the
// toggles are already right and just the label changes.
void UI_PlaySpeedControl::UpdateUIWithSpeed(bool forceToggles) {
  if (l_seconds) l_seconds->SetText(std::to_string(playSpeed));
  if (!forceToggles) return;
  // Setting a toggle can call back into OnSpeedToggleChange, which returns at once while this flag
  // is up. Without it, half-set toggles could be read as a new choice and sent to the lobby.
  _forcing = true;
  // Integer division picks the toggle: 10 / 5 = 2 turns on the toggle at index 1, and 12 gives the
  // same one. A speed of -1 gives 0 and turns all of them off.
  for (int i = 0; i < 3; ++i)
    if (speedToggles[i]) speedToggles[i]->Set(playSpeed / 5 == i + 1, true);
  _forcing = false;
}

void UI_PlaySpeedControl::SetSpeed(int32_t speed) {
  playSpeed = speed;
  UpdateUIWithSpeed(true);
}

// ---- UI_PlayStyleControl

void UI_PlayStyleControl::OnEnable() {
  for (auto* t : {tog_freePlay.get(), tog_restrictedPlay.get()})
    if (t)
      t->onChange->Add(
          this, [this] { OnToggleChange(); }, "OnToggleChange");
}

// Reads the free-play toggle alone, so a change of either toggle gives the same answer; a missing
// free-play toggle counts as restricted play.
void UI_PlayStyleControl::OnToggleChange() {
  isFreePlay = tog_freePlay && tog_freePlay->value() ? 1 : 0;
  OnValueChanged.Invoke();
}

void UI_PlayStyleControl::SetFreePlayValue(bool enabled) {
  if (tog_freePlay) tog_freePlay->Set(enabled, true);
  if (tog_restrictedPlay) tog_restrictedPlay->Set(!enabled, true);
  // Written after both toggles, so the argument decides the final value whatever OnToggleChange
  // stored while they were changing.
  isFreePlay = enabled ? 1 : 0;
}

// ---- UI_RoomBgsOptions

void UI_RoomBgsOptions::UpdateUI(const Inventory* inventory, int32_t lastSelectedIndex) {
  lastSelected = lastSelectedIndex;
  ownedIndexes.clear();
  if (inventory)
    for (const auto& item : inventory->GetOwnedItemsOfCategory(VGoodCategory::roomBg)) {
      if (!item || !item->VGoodRef) continue;
      // The index is the number after the first underscore: "roomBg_07" gives 7. IDs without an
      // underscore are skipped.
      const std::string& id = item->VGoodRef->ID;
      const auto under = id.find('_');
      if (under == std::string::npos) continue;
      // std::stoi throws when the tail does not start with a number or is too large; such an item
      // is left out and the rest are still read.
      try {
        ownedIndexes.push_back(std::stoi(id.substr(under + 1)));
      } catch (const std::exception&) {
      }
    }
  _selected = lastSelectedIndex;
}

// A selection the user does not own falls back to the room's background: with 1 and 7 owned, 5
// selected and 1 last used, the result is 1.
int32_t UI_RoomBgsOptions::SelectedRoomBgIndex() const {
  return std::find(ownedIndexes.begin(), ownedIndexes.end(), _selected) != ownedIndexes.end()
             ? _selected
             : lastSelected;
}

// Selects silently; Centre is the one that also tells the listeners.
void UI_RoomBgsOptions::SetSelectedRoomBgIndex(int32_t index) {
  _selected = index;
}

// Fires for any index, owned or not; InsideRoomMenu::HandleBgChanged checks ownership before the
// room changes.
void UI_RoomBgsOptions::Centre(int32_t index) {
  _selected = index;
  OnBackgroundChanged.Invoke(index);
}

// ---- RoomsMenu

void RoomsMenu::Start() {
  if (b_createNewRoom)
    b_createNewRoom->onClick->Add(
        this, [this] { OnClickCreateNewRoom(); }, "OnClickCreateNewRoom");
  if (b_back)
    b_back->onClick->Add(
        this,
        [this] {
          Close();
          if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
        },
        "Back");
}

// Also the way back from a room: the inside menu is closed before the list opens, and opening the
// list restarts its refresh.
void RoomsMenu::OpenRoomsList() {
  if (!IsOpen) Menu::Open();
  if (insideRoomMenu && insideRoomMenu->IsOpen) insideRoomMenu->Close();
  if (roomsListMenu) roomsListMenu->Open();
  ShowComp(b_createNewRoom, true);
}

// Closing the list matters beyond looks, since RoomsListMenu::Close is what stops the repeating
// request.
void RoomsMenu::OpenNewRoom(std::shared_ptr<RoomInfo> roomInfo) {
  if (!IsOpen) Menu::Open();
  if (insideRoomMenu) insideRoomMenu->Open(std::move(roomInfo));
  if (roomsListMenu && roomsListMenu->IsOpen) roomsListMenu->Close();
  ShowComp(b_createNewRoom, false);
}

void RoomsMenu::OnClickCreateNewRoom() {
  if (auto* manager = RoomsManager::Instance()) manager->RequestCreateNewRoom();
}

// The child menus are closed first through their own Close, so the list's refresh does not keep
// running behind a closed screen.
void RoomsMenu::Close() {
  if (insideRoomMenu && insideRoomMenu->IsOpen) insideRoomMenu->Close();
  if (roomsListMenu && roomsListMenu->IsOpen) roomsListMenu->Close();
  Menu::Close();
}

// ---- RoomsListMenu

void RoomsListMenu::Start() {
  if (b_refresh)
    b_refresh->onClick->Add(
        this, [this] { OnClickRefresh(); }, "OnClickRefresh");
}

void RoomsListMenu::Open() {
  Menu::Open();
  Show(loadingIndicator, true);
  // Opening twice without a close would otherwise stack two timers. The name must match the one
  // given to InvokeRepeating, here and in Close.
  CancelInvoke("UpdateRoomsContent");
  InvokeRepeating("UpdateRoomsContent", 0, static_cast<float>(RoomsManager::ROOMS_REFRESH_RATE),
                  [this] { UpdateRoomsContent(); });
}

void RoomsListMenu::Close() {
  CancelInvoke("UpdateRoomsContent");
  Menu::Close();
}

// The request may outlive this menu, so the callback holds a checked reference to it rather than
// the bare pointer.
void RoomsListMenu::UpdateRoomsContent() {
  auto* manager = RoomsManager::Instance();
  if (!manager) return;
  engine::Ref<RoomsListMenu> self(this);
  manager->Req_LoadLobbies([self](const std::vector<std::shared_ptr<RoomInfo>>* rooms) {
    if (!self) return;
    // A failed request keeps the rooms already on screen instead of clearing them.
    if (rooms) self->Fill(*rooms);
    // Runs after success and failure alike, so the loading indicator goes away in both cases, 0.3
    // seconds after the answer.
    self->Invoke("DisableLoading", 0.3f, [s = self] {
      if (s) s->DisableLoading();
    });
  });
}

void RoomsListMenu::OnClickRefresh() {
  Show(loadingIndicator, true);
  UpdateRoomsContent();
}

void RoomsListMenu::DisableLoading() {
  Show(loadingIndicator, false);
}

// Item i shows room i, and items are made just when the pool is too short. After 5 rooms a list of
// 3 refills items 0 to 2 and switches off 3 and 4, which stay in the pool for later.
void RoomsListMenu::Fill(const std::vector<std::shared_ptr<RoomInfo>>& rooms) {
  for (size_t i = 0; i < rooms.size(); ++i) {
    UI_RoomItem* item = nullptr;
    if (i < pool.size() && pool[i]) {
      item = pool[i].get();
      item->gameObject().SetActive(true);
    } else if (itemTemplate && grid) {
      item = itemTemplate(grid->transform());
      if (item) pool.emplace_back(item);
    }
    if (item) item->UpdateUI(rooms[i]);
  }
  for (size_t i = rooms.size(); i < pool.size(); ++i)
    if (pool[i]) pool[i]->gameObject().SetActive(false);
}

// Counts by each item's own active flag, so the result does not depend on whether the menu around
// the items is shown.
size_t RoomsListMenu::ShownRooms() const {
  return static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& item) {
    return item && item->gameObject().activeSelf();
  }));
}

// ---- InsideRoomMenu

void InsideRoomMenu::Awake() {
  Menu::Awake();
  if (b_start)
    b_start->onClick->Add(
        this, [this] { OnClickStartGame(); }, "OnClickStartGame");
  if (b_leave)
    b_leave->onClick->Add(
        this, [this] { OnClickLeaveRoom(); }, "OnClickLeaveRoom");
  if (b_leaveGoHome)
    b_leaveGoHome->onClick->Add(
        this, [this] { OnClickLeaveRoomGoHome(); }, "OnClickLeaveRoomGoHome");
  if (in_roomName)
    in_roomName->onSubmit->Add(
        this, [this] { HandleSubmitRoomName(); }, "HandleSubmitRoomName");
  // The password goes to the room when the user is done typing it, not on every key.
  if (in_password)
    in_password->onSubmit->Add(
        this, [this] { HandleSubmitRoomPassword(); }, "HandleSubmitRoomPassword");
}

// Runs at each enabling, so this menu's old listeners are removed before adding; otherwise one
// event would be handled several times after reopening.
void InsideRoomMenu::OnEnable() {
  if (auto* manager = ChallengeManager::Instance()) {
    manager->MasterHitStart.RemoveListenersOf(this);
    manager->MasterHitStart.AddListener(
        this, [this](std::shared_ptr<RoomInfo> room) { OnMasterHitStart(std::move(room)); },
        "OnMasterHitStart");
  }
  if (backgrounds) {
    backgrounds->OnBackgroundChanged.RemoveListenersOf(this);
    backgrounds->OnBackgroundChanged.AddListener(
        this, [this](int32_t index) { HandleBgChanged(index); }, "HandleBgChanged");
  }
  if (playStyle) {
    playStyle->OnValueChanged.RemoveListenersOf(this);
    playStyle->OnValueChanged.AddListener(
        this, [this] { HandlePlayStyleChanged(); }, "HandlePlayStyleChanged");
  }
}

// The manager's event does not belong to this menu, so a listener left there would call into a
// destroyed object.
void InsideRoomMenu::OnDestroy() {
  if (auto* manager = ChallengeManager::Instance()) manager->MasterHitStart.RemoveListenersOf(this);
}

// The order matters: ResetUI clears the state of the previous room, and Menu::Open has to come
// before UpdateRoomData, which ignores rooms while the menu is closed. With a null room the blank
// one from ResetUI stays.
void InsideRoomMenu::Open(std::shared_ptr<RoomInfo> roomInfo) {
  ResetUI();
  Menu::Open();
  UpdateRoomData(std::move(roomInfo), false);
}

void InsideRoomMenu::ResetUI() {
  // Cleared before ShowRoom, which uses it to decide whether the start button may appear.
  _gameStarting = false;
  ShowComp(b_start, true);
  if (b_leave) b_leave->SetIsEnabled(true);
  ShowComp(l_createNewRoomHint, true);
  ShowComp(l_gameStarts, false);
  ShowRoom(std::make_shared<RoomInfo>(std::string(), GameType::roomBased, "", "",
                                      RoomInfo::kDefaultPlaySpeed, 0, 1));
}

void InsideRoomMenu::ShowRoom(std::shared_ptr<RoomInfo> room) {
  if (!room) return;
  // Stored before the controls are filled, because filling them can raise their change events. For
  // a free-play room HandlePlayStyleChanged then compares 1 with 1 and sends nothing.
  _room = room;
  if (l_counter) l_counter->SetText("");
  if (in_roomName) in_roomName->SetValue(room->Name, false);
  if (in_password) in_password->SetValue(room->Password, false);
  if (playSpeed && room->PlaySpeed >= -1) playSpeed->SetSpeed(room->PlaySpeed);
  const auto& user = LocalUserLoader::User;
  if (backgrounds)
    backgrounds->UpdateUI(user && user->Inventory ? user->Inventory.get() : nullptr,
                          room->BackgroundIndex);
  if (playStyle && room->IsFreePlay == 1) playStyle->SetFreePlayValue(true);
  // The empty check is needed: with no user loaded and a room without an owner, two empty strings
  // would match and make the viewer the owner.
  const bool owner = !room->OwnerID.empty() && room->OwnerID == LocalId();
  // Editing is wider than ownership: a room with an empty ID can be edited too, while starting,
  // kicking and inviting below require the owner.
  EnableEditRoomProperties(owner || room->ID.empty());
  const auto bySeat = BySeat(*room);
  for (int seat = 0; seat < 4; ++seat) {
    if (!seats[seat]) continue;
    if (auto& p = bySeat[seat]) {
      const bool isOwner = p->User && p->User->ID == room->OwnerID;
      // The owner gets a kick button on the other players' seats but not on their own, nor on a
      // player without user data.
      seats[seat]->UpdatePlayerData(p, owner && p->User && p->User->ID != LocalId(), isOwner);
    } else {
      seats[seat]->UpdateEmptyData(owner);
    }
  }
  ShowComp(b_start, !_gameStarting && owner);
}

// Drops updates that arrive while the menu is closed or another scene is active, so late lobby
// messages do not touch this screen.
void InsideRoomMenu::UpdateRoomData(std::shared_ptr<RoomInfo> room, bool gameStarting) {
  if (!room || !IsOpen || !InMenuScene()) return;
  // The flag is raised here but not lowered by a later call with false, so ordinary updates after
  // the start do not bring the start button back. ResetUI lowers it.
  if (gameStarting) _gameStarting = true;
  ShowRoom(std::move(room));
}

// Besides the controls it moves the leave button sideways, to x = -304 while editing and -580
// otherwise, keeping its other coordinates.
void InsideRoomMenu::EnableEditRoomProperties(bool enable) {
  _editing = enable;
  for (auto& g : editBlockers) Show(g, !enable);
  for (auto& g : ownerOnly) Show(g, enable);
  if (in_roomName) {
    in_roomName->SetEnabled(enable);
    if (in_roomName->label)
      in_roomName->label->color = enable ? editableNameColor : disabledNameColor;
  }
  if (in_password) in_password->SetEnabled(enable);
  if (b_leave) {
    auto pos = b_leave->transform().localPosition();
    pos.x = enable ? -304.0f : -580.0f;
    b_leave->transform().SetLocalPosition(pos);
  }
}

// An empty or all-blank name fails, and so does " Room" with its leading space; "Room 1" passes.
// Both failures give the same error.
CustomDelegates::ErrorResult InsideRoomMenu::ValidateRoomName(const std::string& name) {
  // std::all_of is true for an empty string, which is how the empty name is caught. The unsigned
  // char parameter matters because std::isspace is undefined for negative values, which bytes of
  // Arabic text can be where char is signed.
  const bool blank =
      std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
  if (blank) return Error(ErrorType::VantrelError, 113);
  if (!name.empty() && name.front() == ' ') return Error(ErrorType::VantrelError, 113);
  return std::nullopt;
}

// Like the handlers below, it returns when nothing changed and passes nullopt or -1 for settings
// it did not touch; the play style goes along in each call. A refused name leaves the room's
// stored name as it was.
void InsideRoomMenu::HandleSubmitRoomName() {
  if (!_room || !in_roomName) return;
  const std::string name = in_roomName->value();
  if (auto e = ValidateRoomName(name)) {
    ShowErrorPopup(*e);
    return;
  }
  if (name == _room->Name) return;
  // Stored before sending, so submitting the same text again finds no difference and sends
  // nothing.
  _room->Name = name;
  if (auto lobby = RoomBasedLobby::Current())
    lobby->SendUpdatedRoomProperties(name, std::nullopt, -1, -1,
                                     playStyle ? playStyle->IsFreePlay() : _room->IsFreePlay, {});
}

void InsideRoomMenu::HandleSubmitRoomPassword() {
  if (!_room || !in_password) return;
  const std::string password = in_password->value();
  if (password == _room->Password) return;
  _room->Password = password;
  if (auto lobby = RoomBasedLobby::Current())
    lobby->SendUpdatedRoomProperties(std::nullopt, password, -1, -1,
                                     playStyle ? playStyle->IsFreePlay() : _room->IsFreePlay, {});
}

// Called directly by UI_PlaySpeedControl, not through its event; the comparison stops a click that
// leaves the speed unchanged from being sent.
void InsideRoomMenu::HandlePlaySpeedChanged() {
  if (!_room || !playSpeed || playSpeed->playSpeed == _room->PlaySpeed) return;
  _room->PlaySpeed = playSpeed->playSpeed;
  if (auto lobby = RoomBasedLobby::Current())
    lobby->SendUpdatedRoomProperties(std::nullopt, std::nullopt, _room->PlaySpeed, -1,
                                     playStyle ? playStyle->IsFreePlay() : _room->IsFreePlay, {});
}

void InsideRoomMenu::HandlePlayStyleChanged() {
  if (!_room || !playStyle || playStyle->IsFreePlay() == _room->IsFreePlay) return;
  // Unlike the other handlers, this one needs the lobby before it stores the value, so without a
  // lobby the room keeps its play style.
  auto lobby = RoomBasedLobby::Current();
  if (!lobby) return;
  _room->IsFreePlay = playStyle->IsFreePlay();
  lobby->SendUpdatedRoomProperties(std::nullopt, std::nullopt, _room->PlaySpeed, -1,
                                   _room->IsFreePlay, {});
}

void InsideRoomMenu::HandleBgChanged(int32_t bgIndex) {
  if (!_room || bgIndex == _room->BackgroundIndex) return;
  const auto& user = LocalUserLoader::User;
  // The carousel reports backgrounds the user does not own as well; those stop here. The key
  // mirrors the item ID, so index 7 is looked up as "roomBg_07".
  if (!user || !user->Inventory || !user->Inventory->IsItemUnlocked("roomBg_" + TwoDigits(bgIndex)))
    return;
  _room->BackgroundIndex = bgIndex;
  if (auto lobby = RoomBasedLobby::Current())
    lobby->SendUpdatedRoomProperties(std::nullopt, std::nullopt, -1, bgIndex,
                                     playStyle ? playStyle->IsFreePlay() : _room->IsFreePlay, {});
}

// Checks the name stored in the room, not the text in the field, so a typed but unsubmitted name
// does not count. The start button is hidden once the lobby reports no error and stays for another
// try otherwise.
void InsideRoomMenu::OnClickStartGame() {
  if (!_room) return;
  if (auto e = ValidateRoomName(_room->Name)) {
    ShowErrorPopup(*e);
    return;
  }
  auto lobby = RoomBasedLobby::Current();
  if (!lobby) return;
  engine::Ref<InsideRoomMenu> self(this);
  lobby->Req_StartGame([self](const CustomDelegates::ErrorResult& e) {
    if (e) {
      ShowErrorPopup(*e);
      return;
    }
    if (self) ShowComp(self->b_start, false);
  });
}

void InsideRoomMenu::OnClickLeaveRoom() {
  Leave(false);
}

void InsideRoomMenu::OnClickLeaveRoomGoHome() {
  Leave(true);
}

// Both leave buttons end here and differ in where they lead: back to the rooms list, or home with
// the rooms screen closed. With no popup manager the user leaves without being asked.
void InsideRoomMenu::Leave(bool goHome) {
  engine::Ref<InsideRoomMenu> self(this);
  auto leave = [self, goHome](bool yes) {
    if (!yes || !self) return;
    self->ShowRoom(std::make_shared<RoomInfo>(std::string(), GameType::roomBased, "", "",
                                              RoomInfo::kDefaultPlaySpeed, 0, 1));
    auto lobby = RoomBasedLobby::Current();
    // Navigation waits for the lobby's answer; an error shows the popup and leaves this menu open.
    auto done = [self, goHome](const CustomDelegates::ErrorResult& e) {
      if (e) {
        ShowErrorPopup(*e);
        return;
      }
      if (!goHome) {
        if (auto* rooms = engine::FindObjectOfType<RoomsMenu>(true)) rooms->OpenRoomsList();
        return;
      }
      MatchShell::SetEnablePlayButtons(true);
      if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
      if (auto* rooms = engine::FindObjectOfType<RoomsMenu>(true)) rooms->Close();
    };
    // With no lobby there is nothing to leave, so the success path runs directly and the user
    // still gets off this screen.
    if (lobby)
      lobby->Req_LeaveGame(done);
    else
      done(std::nullopt);
  };
  if (auto* popups = PopupsManager::Instance())
    popups->ShowQuestion("MSG_LEAVE_THE_ROOM_SURE", leave);
  else
    leave(true);
}

// Shows the room in its starting state, which also hides the start button. A null room skips that
// step, but the leave button and the hints still change.
void InsideRoomMenu::OnMasterHitStart(std::shared_ptr<RoomInfo> roomInfo) {
  if (roomInfo) UpdateRoomData(roomInfo, true);
  // Leaving by this button stays off until ResetUI turns it on again, which happens at the next
  // Open.
  if (b_leave) b_leave->SetIsEnabled(false);
  ShowComp(l_createNewRoomHint, false);
  ShowComp(l_gameStarts, true);
  CancelLeavePopup.Invoke();
  if (roomInfo && roomInfo->BackgroundIndex >= 0)
    engine::Debug::Log("Loading the table background roomBg_" +
                       TwoDigits(roomInfo->BackgroundIndex));
}
