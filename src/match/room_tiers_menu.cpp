/*
 * Shows the room tickets and starts a quick match or a league game from them. Ticket data comes
 * from the ChallengeManager's cache: opening the menu requests it, and Update polls until the
 * cache has entries, then hands each widget its ticket. A click on a ticket passes the lock check
 * and the cost check before a LobbyData goes to the lobby logic.
 */
#include "match/room_tiers_menu.h"

#include <sstream>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "foundation/error.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "match/challenge_manager.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "progression/leagues/leagues_manager.h"
#include "store/cost.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// Without a signed-in user the level is 0, so a ticket with an unlock level above 0 shows as
// locked.
int32_t LocalLevel() {
  return LocalUserLoader::User ? LocalUserLoader::User->Level : 0;
}

// The pointer leads into the manager's cache, so use it at once and do not keep it; UpdateData
// stores a copy.
const RoomTicketDTO* CachedTicket(GameType type, int32_t index) {
  auto* manager = ChallengeManager::Instance();
  if (!manager) return nullptr;
  for (const auto& ticket : manager->RoomsTicketsDataCache)
    if (ticket.GameType == type && ticket.Index == index) return &ticket;
  return nullptr;
}

// Stream formatting drops a needless fraction: 250.0 becomes "250", while 2.5 stays "2.5".
std::string DefaultText(float amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

}  // namespace

// ---- UI_RoomTicket

void UI_RoomTicket::Start() {
  if (b_play)
    b_play->onClick->Add(
        this, [this] { OnClickPlay(); }, "OnClickPlay");
  if (autoUpdate) UpdateSelfData();
}

void UI_RoomTicket::UpdateData(const RoomTicketDTO& roomTicket, int32_t playerLevel) {
  _roomTicket = roomTicket;
  // The unlock level itself is enough: at level 5 a ticket that unlocks at 5 is open, and at level
  // 4 it is locked.
  isLocked = playerLevel < roomTicket.UnlockLevel;
  UpdateCostLabel();
  if (s_locked) {
    s_locked->gameObject().SetActive(isLocked);
    if (l_requiredLevel) l_requiredLevel->SetText(std::to_string(roomTicket.UnlockLevel));
  }
}

// With no matching ticket in the cache the widget keeps what it shows.
void UI_RoomTicket::UpdateSelfData() {
  if (const RoomTicketDTO* ticket = CachedTicket(gameType, roomTicketIndex))
    UpdateData(*ticket, LocalLevel());
}

void UI_RoomTicket::UpdateCostLabel() {
  if (!l_cost || !_roomTicket) return;
  // A ticket without a cost reads "0"; before a ticket has arrived the label is left alone.
  l_cost->SetText(_roomTicket->Cost ? DefaultText(_roomTicket->Cost->Money.Amount) : "0");
}

// The lock is checked first, so a locked tier reports the missing level even when the player also
// lacks the coins.
void UI_RoomTicket::OnClickPlay() {
  if (isLocked) {
    MatchShell::ShowMessage(roomTicketIndex == 2 ? "MM_LOCKED_TILL_AMATURE_LEVEL"
                                                 : "MM_LOCKED_TILL_PRO_LEVEL");
    return;
  }
  auto* manager = ChallengeManager::Instance();
  // A missing manager counts as unaffordable, so no match starts without a cost check.
  if (!manager || !manager->CanAffordRoomTicket(gameType, roomTicketIndex)) {
    const Error unaffordable(ErrorType::VantrelError, 111);
    // Captures nothing and looks the menus up when it runs, so it does not depend on this widget
    // still existing. Open menus are closed before the store is shown.
    auto toStore = [] {
      if (auto* tiers = engine::FindObjectOfType<RoomTiersSelectionMenu>())
        if (tiers->IsOpen) tiers->Close();
      if (auto* layer = StaticLayerMenu::Current()) {
        if (layer->homeMenu && layer->homeMenu->IsOpen) layer->homeMenu->Close();
        layer->GoToStoreCoinsCurrencies();
      }
    };
    // Without the popups manager the error still appears, but with no way to the store.
    if (auto* popups = PopupsManager::Instance())
      popups->ShowError(unaffordable, 0, "MM_CURRENCIES_STORE", toStore);
    else
      MatchShell::ShowError(unaffordable);
    return;
  }
  LocalUserLoader::OnMainMenuBtnClicked.Invoke(MainMenuBtnType::QuickPlayNow);
  auto data = std::make_shared<LobbyData>();
  data->GameType = gameType;
  data->InvitedUser = nullptr;
  data->TicketIndex = roomTicketIndex;
  data->VsTitle = "VS_TITLE_" + std::string(EnumToString(gameType));
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->Play(data);
}

// ---- RoomTiersSelectionMenu

void RoomTiersSelectionMenu::Start() {
  if (b_playLeaguesGame)
    b_playLeaguesGame->onClick->Add(
        this, [this] { OnClickPlayLeagueGame(); }, "OnClickPlayLeagueGame");
}

void RoomTiersSelectionMenu::Open() {
  Menu::Open();
  if (auto* manager = ChallengeManager::Instance()) {
    manager->Req_GetRoomsTicketsData();
    // Tickets cached earlier are drawn at once by the call below; waiting is needed only when the
    // cache is still empty.
    _waitingForTickets = manager->RoomsTicketsDataCache.empty();
  }
  UpdateData();
}

void RoomTiersSelectionMenu::Update() {
  if (!_waitingForTickets || !IsOpen) return;
  auto* manager = ChallengeManager::Instance();
  if (!manager || manager->RoomsTicketsDataCache.empty()) return;
  // Cleared first so that the tickets are drawn once, not on every frame.
  _waitingForTickets = false;
  UpdateData();
}

void RoomTiersSelectionMenu::Close() {
  Menu::Close();
  // Ends the polling; the next Open decides afresh whether to wait.
  _waitingForTickets = false;
  if (auto* layer = StaticLayerMenu::Current())
    if (layer->homeMenu) layer->homeMenu->AnimateButtonsEnter();
}

// Widgets without a cached ticket are skipped, so calling this before the tickets arrive changes
// nothing.
void RoomTiersSelectionMenu::UpdateData() {
  for (auto& widget : roomTicketTiers) {
    if (!widget) continue;
    if (const RoomTicketDTO* ticket = CachedTicket(widget->GameType(), widget->TicketIndex()))
      widget->UpdateData(*ticket, LocalLevel());
  }
}

void RoomTiersSelectionMenu::OnClickPlayLeagueGame() {
  // The leagues manager asks the server whether leagues are open first.
  if (auto* leagues = Leagues::LeaguesManager::Instance()) {
    // The manager takes over from here, and only a failure comes back to be shown.
    leagues->RequestPlayGame([](const CustomDelegates::ErrorResult& error) {
      if (error) MatchShell::ShowError(*error);
    });
    return;
  }
  // Reached only without a leagues manager: the league game then goes straight to the lobby logic,
  // with no ticket index set.
  LocalUserLoader::OnMainMenuBtnClicked.Invoke(MainMenuBtnType::Leagues);
  auto data = std::make_shared<LobbyData>();
  data->GameType = GameType::leagues;
  data->VsTitle = "VS_TITLE_leagues";
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->Play(data);
}
