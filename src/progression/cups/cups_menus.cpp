/*
 * Shows the cups on the home screen, in the cups menu, in the details of one cup and in the winner
 * announcement, all fed by TournamentsManager. The requests pass a reference to the cup list,
 * whose address the loader and the cups menu keep; the winner menu reads its list through the
 * loader. Details are opened through OnClickTourn, which looks the cup up by type and fills the
 * details menu before opening it. Answers may arrive after a menu is gone, so callbacks hold an
 * engine::Ref and test it first.
 */
#include "progression/cups/cups_menus.h"

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/arabic_helper.h"
#include "foundation/error.h"
#include "foundation/general_events_holder.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "foundation/timer.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace Cups {

namespace {

constexpr int kNotEnoughCurrency = 111;
constexpr const char* kCurrencyStoreButtonText = "MM_CURRENCIES_STORE";

// Two overloads, one for components and one for game objects; an unset reference is skipped, so
// scene parts may be left out.
template <class C>
void SetShown(const engine::Ref<C>& c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}

void SetDate(ui::Label* label, const DateTime& date) {
  if (!label) return;
  // The label's localization term is turned off before the write, as the text is a date and not a
  // key.
  ArabicHelper::DisableLocalizatioTerm(label);
  label->SetText(FormatCupDate(date));
}

PopupsManager* Popups() {
  return PopupsManager::Instance();
}

}  // namespace

// ---- the home screen's summary

void CupsConfigsLoader::Start() {
  // The summary loads once at the start and again each time the home menu opens.
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnHomeMenuOpened.AddListener(this, &CupsConfigsLoader::LoadAllTournamentsConfigs,
                                         "LoadAllTournamentsConfigs");
  LoadAllTournamentsConfigs();
}

void CupsConfigsLoader::OnDestroy() {
  // The event holder can outlive this loader, so the listener is taken off before the loader goes.
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnHomeMenuOpened.RemoveListener(this, &CupsConfigsLoader::LoadAllTournamentsConfigs);
}

void CupsConfigsLoader::LoadAllTournamentsConfigs() {
  // Countdown and signs are cleared before the request, so nothing of the last answer shows while
  // the new one is awaited. Show turns on only what applies.
  if (nextCupTimer) {
    nextCupTimer->StopCounting();
    nextCupTimer->gameObject().SetActive(false);
  }
  SetShown(live, false);
  SetShown(kelvor, false);
  auto* manager = TournamentsManager::Instance();
  if (!manager) return;
  engine::Ref<CupsConfigsLoader> self(this);
  // The answer is used with or without an error: the list keeps what it held.
  manager->Req_GetCupsConfigs(true,
                              [self](const CustomDelegates::ErrorResult&, TournamentsList& list) {
                                if (self) self->Show(list);
                              });
}

void CupsConfigsLoader::Show(const TournamentsList& list) {
  // Keeps the address and not a copy, so the list behind the reference has to stay in place for as
  // long as this loader uses it.
  _tournamentsData = &list;
  // A slot keeps -2 when its cup is null; the other slots get the cup's own version below.
  tabTargetVersions.assign(list.size(), -2);
  for (size_t i = 0; i < list.size(); ++i) {
    const bool active = list[i] && list[i]->IsActive;
    // Toggles and cups are matched by index, so the toggles must be set up in the order of the
    // list.
    if (i < cupsLeaderboardsToggles.size()) SetShown(cupsLeaderboardsToggles[i], active);
    if (!list[i]) continue;
    tabTargetVersions[i] = list[i]->LeaderboardTargetVersion();
    // The version is passed on to the leaderboards only when the cup's category name parses to a
    // known category.
    if (cupsLeaderboards)
      if (auto category =
              EnumParse<Leaderboards::LeaderboardCategory>(list[i]->LeaderboardCategory()))
        cupsLeaderboards->categoryVersions[*category] = tabTargetVersions[i];
  }
  // The cup type's value serves as the index into the list, which therefore has to follow the
  // order of the types. The size test covers a list too short to hold it.
  const size_t kelvorIndex = size_t(CupTournamentType::kelvorCup);
  const bool kelvorActive =
      kelvorIndex < list.size() && list[kelvorIndex] && list[kelvorIndex]->IsActive;
  SetShown(kelvor, kelvorActive);
  // A cup being played takes precedence: the live sign is shown and the countdown stays hidden.
  if (GetCurrentTournamentInPlayPhaseIfAny()) {
    SetShown(live, true);
    return;
  }
  std::optional<DateTime> next;
  // An active kelvor cup sets the countdown even if another cup starts sooner.
  if (kelvorActive)
    next = list[kelvorIndex]->PlayStart;
  else
    next = GetClosestTournamentPlayStart();
  if (!next || !nextCupTimer) return;
  nextCupTimer->gameObject().SetActive(true);
  nextCupTimer->StartCountingDown(*next - DateTime::Now());
}

// With several cups in play the first in list order is returned.
std::shared_ptr<TournamentData> CupsConfigsLoader::GetCurrentTournamentInPlayPhaseIfAny() const {
  if (!_tournamentsData) return nullptr;
  for (const auto& cup : *_tournamentsData)
    if (cup && cup->IsActive && cup->Status() == TournamentStatus::playStarted) return cup;
  return nullptr;
}

std::optional<DateTime> CupsConfigsLoader::GetClosestTournamentPlayStart() const {
  // No list and a list without an active cup both give an empty result, and Show then leaves the
  // countdown hidden.
  if (!_tournamentsData) return std::nullopt;
  std::optional<DateTime> closest;
  const DateTime now = DateTime::Now();
  for (const auto& cup : *_tournamentsData) {
    if (!cup || !cup->IsActive) continue;
    if (!closest)
      closest = cup->PlayStart;
    else if (cup->PlayStart > now && cup->PlayStart < *closest)
      closest = cup->PlayStart;
  }
  return closest;
}

// ---- the cups menu

void TournamentsMenu::Start() {
  for (const CupButtonUIData& data : cupsUIData) {
    // Open uses this map to find the button of a cup by its type; a cup with no record here is
    // passed over.
    _cupsUIDataMap[data.TournamentType] = data;
    if (!data.OpenTournamentButton) continue;
    const CupTournamentType type = data.TournamentType;
    // The click captures just the type, so OnClickTourn looks up the data the manager holds at
    // that moment.
    data.OpenTournamentButton->onClick->Add(
        this, [this, type] { OnClickTourn(type); }, "OnClickTourn");
  }
}

void TournamentsMenu::Open() {
  Menu::Open();
  if (subscriptionMenu) subscriptionMenu->Open();
  // The popup is given _loaded before the request goes out, so an answer that comes at once still
  // finds it waiting. The path without a manager has to invoke _loaded as well, or the loading
  // would not be ended.
  if (auto* popups = Popups()) popups->ShowSimpleLoading(_loaded);
  auto* manager = TournamentsManager::Instance();
  if (!manager) return _loaded.Invoke();
  engine::Ref<TournamentsMenu> self(this);
  manager->Req_GetCupsConfigs(false,
                              [self](const CustomDelegates::ErrorResult&, TournamentsList& list) {
                                if (!self) return;
                                self->_tournamentsData = &list;
                                // The error is not looked at: the list is drawn with whatever it
                                // holds.
                                for (const auto& cup : list) {
                                  if (!cup) continue;
                                  const auto it = self->_cupsUIDataMap.find(cup->TournamentType);
                                  if (it == self->_cupsUIDataMap.end()) continue;
                                  SetShown(it->second.CupObject, cup->IsActive);
                                  if (cup->IsActive) UpdateUIOfTournament(*cup, it->second);
                                }
                                // Buttons were just shown or hidden, so the grid is laid out a
                                // moment later, and _loaded is invoked only after that.
                                self->Invoke("RepositionCups", 0.1f, [self] {
                                  if (!self) return;
                                  if (self->g_cupButtons) self->g_cupButtons->Reposition();
                                  self->_loaded.Invoke();
                                });
                              });
}

// The status picks a term and a date together. For joinStarted this is JOIN_AVAILABLE_TILL with
// JoinEnd. The status none sets neither, so the phase label keeps its text and the time reads
// "00:00".
void TournamentsMenu::UpdateUIOfTournament(const TournamentData& cup, const CupButtonUIData& ui) {
  const char* term = nullptr;
  const DateTime* date = nullptr;
  switch (cup.Status()) {
    case TournamentStatus::announced:
      term = "JOIN_STARTS_AT", date = &cup.JoinStart;
      break;
    case TournamentStatus::joinStarted:
      term = "JOIN_AVAILABLE_TILL", date = &cup.JoinEnd;
      break;
    case TournamentStatus::joinEnded:
      term = "PLAY_STARTS_AT", date = &cup.PlayStart;
      break;
    case TournamentStatus::playStarted:
      term = "PLAY_ENDS_AT", date = &cup.PlayEnd;
      break;
    case TournamentStatus::playEnded:
      term = "NEXT_JOIN_AT", date = &cup.JoinStart;
      break;
    case TournamentStatus::none:
      break;
  }
  if (term && ui.PhaseDetailLabel) ArabicHelper::AssignKeyToLabel(ui.PhaseDetailLabel.get(), term);
  if (date)
    SetDate(ui.TimeLabel.get(), *date);
  else if (ui.TimeLabel) {
    ArabicHelper::DisableLocalizatioTerm(ui.TimeLabel.get());
    ui.TimeLabel->SetText("00:00");
  }
  SetShown(ui.Live, cup.Status() == TournamentStatus::playStarted);
}

// Besides the button click, this is the last step of OpenTournDetails and OpenLastTournDetails. A
// type the manager has no data for clears _lastOpenedTournData and opens nothing.
void TournamentsMenu::OnClickTourn(CupTournamentType type) {
  auto* manager = TournamentsManager::Instance();
  _lastOpenedTournData = manager ? manager->GetTournamentDataByType(type) : nullptr;
  if (!_lastOpenedTournData) return;
  if (subscriptionMenu && subscriptionMenu->IsOpen) subscriptionMenu->Close();
  if (!detailsMenu) return;
  // The data has to be set before Open, because the details menu sends its request for the top
  // places only when it has a cup.
  detailsMenu->UpdateData(this, _lastOpenedTournData);
  detailsMenu->Open();
}

void TournamentsMenu::OpenTournDetails(std::shared_ptr<TournamentData> tournData) {
  if (!tournData) return;
  // Calls the base Open on purpose of skipping this class's own, which would open the subscription
  // menu and start a second request.
  if (!IsOpen) Menu::Open();
  auto* manager = TournamentsManager::Instance();
  if (!manager) return;
  engine::Ref<TournamentsMenu> self(this);
  const CupTournamentType type = tournData->TournamentType;
  manager->Req_GetCupsConfigs(
      false, [self, type](const CustomDelegates::ErrorResult&, TournamentsList& list) {
        if (!self) return;
        self->_tournamentsData = &list;
        // The cup's own data is asked for once the list has arrived, and the details open after
        // both. Only the type is carried along, so OnClickTourn picks up the refreshed data.
        if (auto* m = TournamentsManager::Instance())
          m->Req_GetTournamentData(type, [self, type](const CustomDelegates::ErrorResult&,
                                                      std::shared_ptr<TournamentData>) {
            if (self) self->OnClickTourn(type);
          });
      });
}

// The way back from the leaderboards. Unlike OpenTournDetails it does not ask for the list again,
// just for the cup last opened.
void TournamentsMenu::OpenLastTournDetails() {
  if (!_lastOpenedTournData) return;
  if (!IsOpen) Menu::Open();
  auto* manager = TournamentsManager::Instance();
  if (!manager) return;
  engine::Ref<TournamentsMenu> self(this);
  const CupTournamentType type = _lastOpenedTournData->TournamentType;
  manager->Req_GetTournamentData(
      type, [self, type](const CustomDelegates::ErrorResult&, std::shared_ptr<TournamentData>) {
        if (self) self->OnClickTourn(type);
      });
}

void TournamentsMenu::Close() {
  // The two inner menus are closed first, so neither stays open after the cups menu.
  if (subscriptionMenu && subscriptionMenu->IsOpen) subscriptionMenu->Close();
  if (detailsMenu && detailsMenu->IsOpen) detailsMenu->Close();
  Menu::Close();
}

// ---- the details of one cup

void TournamentDetailsMenu::Start() {
  // The join buttons share one handler, since UpdateUI shows at most the one that belongs to the
  // current cup.
  for (const auto& join : JoinCupsButtons)
    if (join)
      join->onClick->Add(
          this, [this] { OnClickJoin(); }, "OnClickJoin");
  if (b_play)
    b_play->onClick->Add(
        this, [this] { OnClickPlay(); }, "OnClickPlay");
  if (b_leaderboards)
    b_leaderboards->onClick->Add(
        this, [this] { OnClickLeaderboards(); }, "OnClickLeaderboards");
}

void TournamentDetailsMenu::UpdateData(TournamentsMenu* tournMenu,
                                       std::shared_ptr<TournamentData> tournData) {
  _tournamentsMenuRef = engine::Ref<TournamentsMenu>(tournMenu);
  _tournamentData = std::move(tournData);
  // The status is worked out again before UpdateUI, which reads it to decide what is shown.
  if (_tournamentData) _tournamentData->CalculateStatus();
  UpdateUI();
}

// Derives what is visible from the phase and from whether the user joined. Joined in joinEnded:
// the play start date shows, while the join button, the play button and the next date are hidden.
// Not joined in playStarted: the live sign and the next date show, and the play button does not.
void TournamentDetailsMenu::UpdateUI() {
  if (!_tournamentData) return;
  const TournamentData& cup = *_tournamentData;
  const TournamentStatus s = cup.Status();
  const bool j = cup.Joined;
  // The type's value is the index into both button lists, so they must be set up in the order of
  // the enum.
  const size_t type = size_t(EnumValueOf(cup.TournamentType));
  for (size_t i = 0; i < JoinCupsButtons.size(); ++i)
    SetShown(JoinCupsButtons[i], i == type && s == TournamentStatus::joinStarted && !j);
  for (size_t i = 0; i < HelpButtons.size(); ++i) SetShown(HelpButtons[i], i == type);
  SetShown(b_play, s == TournamentStatus::playStarted && j);
  const bool playStartsShown =
      j && (s == TournamentStatus::joinStarted || s == TournamentStatus::joinEnded);
  SetShown(goPlayStartsAt, playStartsShown);
  if (playStartsShown) SetDate(l_playTime.get(), cup.PlayStart);
  // A user who joined sees the next date only while the cup is announced; one who did not sees it
  // in every phase except joinStarted, where the join button stands instead.
  const bool nextShown = j ? s == TournamentStatus::announced : s != TournamentStatus::joinStarted;
  SetShown(goNextTournAt, nextShown);
  if (nextShown) SetDate(l_nextTourn.get(), cup.PlayEnd);
  SetShown(live, s == TournamentStatus::playStarted);
  if (l_title)
    ArabicHelper::AssignKeyToLabel(l_title.get(), "TOURNAMENT_TITLE_" + cup.TournamentId());
}

// Null arguments clear the display: all places show as empty, with score and rank 0. Open uses
// this before it has an answer.
void TournamentDetailsMenu::ShowTop(const Leaderboard* top, const LeaderboardUserEntity* mine) {
  for (size_t i = 0; i < uiTop3Entites.size(); ++i) {
    // An entry with a score of 0 counts as an empty place, as does an index past the end of the
    // entries.
    const LeaderboardUserEntity* entry =
        top && i < top->Entries.size() && top->Entries[i].ScorePoints != 0 ? &top->Entries[i]
                                                                           : nullptr;
    SetShown(uiTop3Entites[i], entry != nullptr);
    if (i < uiTop3Empty.size()) SetShown(uiTop3Empty[i], entry == nullptr);
    if (entry && uiTop3Entites[i]) {
      ArabicHelper::DisableLocalizatioTerm(uiTop3Entites[i].get());
      uiTop3Entites[i]->SetText(entry->Name + " " + std::to_string(entry->ScorePoints));
    }
  }
  const int32_t score = mine ? mine->ScorePoints : 0;
  if (l_leaderboardScore) l_leaderboardScore->SetText(std::to_string(score));
  // mine is read only when the score is not 0, which implies it is not null. A user without points
  // therefore shows rank 0, whatever rank the entry holds.
  if (l_leaderboardRank) l_leaderboardRank->SetText(std::to_string(score != 0 ? mine->Rank : 0));
}

void TournamentDetailsMenu::Open() {
  // The menu is reused for different cups, so the places of the one shown before are cleared
  // first.
  ShowTop(nullptr, nullptr);
  Menu::Open();
  if (localProfile && LocalUserLoader::User)
    localProfile->UpdateUser(LocalUserLoader::User, true, 0);
  auto* manager = TournamentsManager::Instance();
  if (!manager || !_tournamentData) return;
  // Placed after the check above, because without a request nothing would invoke _loaded to end
  // the loading.
  if (auto* popups = Popups()) popups->ShowSimpleLoading(_loaded);
  _loadingTop = true;
  engine::Ref<TournamentDetailsMenu> self(this);
  manager->Req_GetCupTop3AndMyRank(
      _tournamentData->TournamentType,
      [self](const CustomDelegates::ErrorResult& error, std::shared_ptr<Leaderboard> top,
             std::shared_ptr<LeaderboardUserEntity> mine) {
        if (!self) return;
        self->_loadingTop = false;
        // Invoked before the error check, so a failed request ends the loading too. The places
        // then stay empty, as cleared at the start of Open.
        self->_loaded.Invoke();
        if (error) return;
        self->_top3LB = top;
        self->_myRank = mine;
        self->ShowTop(top.get(), mine.get());
      });
}

// More than a test: when it returns false for want of funds it has also told the user why, if the
// popups exist, so the caller needs no message of its own.
bool TournamentDetailsMenu::CanAffordTournPrice() {
  if (!_tournamentData) return false;
  const Cost& fee = _tournamentData->EnrolCost;
  const auto& user = LocalUserLoader::User;
  if (user && user->Wallet && user->Wallet->CanAffordCost(fee)) return true;
  PopupsManager* popups = Popups();
  if (!popups) return false;
  const Currency currency = fee.Money.Currency;
  // Coins and gems can be had in the store, so the popup gets a button that leads there. For other
  // currencies the monthly cup points to the weekly one and the remaining cups show the plain
  // error.
  if (currency == Currency::coins || currency == Currency::gems) {
    engine::Ref<TournamentsMenu> menu = _tournamentsMenuRef;
    popups->ShowError(Error(ErrorType::VantrelError, kNotEnoughCurrency), 0,
                      kCurrencyStoreButtonText, [menu, currency] {
                        // The cups menu is closed before the store is opened, so the two do not
                        // lie over each other.
                        if (menu && menu->IsOpen) menu->Close();
                        if (auto* layer = StaticLayerMenu::Current())
                          layer->GoToStoreCurrencies(currency);
                      });
  } else if (_tournamentData->TournamentType == CupTournamentType::monthlyCup) {
    popups->ShowMessage("MSG_SUB_FIRST_IN_WEEKLY");
  } else {
    popups->ShowError(Error(ErrorType::VantrelError, kNotEnoughCurrency));
  }
  return false;
}

void TournamentDetailsMenu::OnClickJoin() {
  // The price is checked before the question, so the user is not asked about a cup they cannot pay
  // for.
  if (_joining || !_tournamentData || !CanAffordTournPrice()) return;
  PopupsManager* popups = Popups();
  if (!popups) return;
  engine::Ref<TournamentDetailsMenu> self(this);
  popups->ShowQuestion("MSG_SURE_TO_SUBSCRIBE_IN_TOURN", [self](bool yes) {
    auto* manager = TournamentsManager::Instance();
    // The state is tested again when the answer comes, since the menu may be gone or another join
    // may have started in the meantime.
    if (!yes || !self || !manager || self->_joining) return;
    self->_joining = true;
    manager->Req_JoinTournament(
        self->_tournamentData,
        [self](const CustomDelegates::ErrorResult& error, std::shared_ptr<TournamentData> cup) {
          if (!self) return;
          self->_joining = false;
          // A cup that comes with the answer is taken over even when there is an error.
          if (cup) self->_tournamentData = cup;
          PopupsManager* popups = Popups();
          if (error) {
            if (popups) popups->ShowError(error);
            return;
          }
          if (popups) popups->ShowMessage("MSG_SUBSCRIPTION_SUCCESS");
          // Draws the buttons anew from the cup just received, without a new CalculateStatus.
          self->UpdateUI();
        });
  });
}

void TournamentDetailsMenu::OnClickPlay() {
  // UpdateUI offers this button only to a user who joined a cup now in play; further handling is
  // left to the manager.
  if (auto* manager = TournamentsManager::Instance()) manager->RequestPlayGame(_tournamentData);
}

void TournamentDetailsMenu::OnClickLeaderboards() {
  if (!_tournamentData) return;
  const auto category =
      EnumParse<Leaderboards::LeaderboardCategory>(_tournamentData->LeaderboardCategory());
  auto* layer = StaticLayerMenu::Current();
  // A category name that does not parse, or no layer, leaves the cups menu open instead of closing
  // it with nowhere to go.
  if (!category || !layer) return;
  _tournamentData->CalculateStatus();
  const int32_t version = _tournamentData->LeaderboardTargetVersion();
  engine::Ref<TournamentsMenu> menu = _tournamentsMenuRef;
  // Category, version and menu reference are gathered by now, so the delayed call below does not
  // depend on this details menu.
  if (menu && menu->IsOpen) menu->Close();
  engine::Ref<StaticLayerMenu> layerRef(layer);
  const Leaderboards::LeaderboardCategory c = *category;
  // The layer outlives the closed cups, so it waits.
  layer->Invoke("OpenCupLeaderboards", kLeaderboardsDelay, [layerRef, menu, c, version] {
    if (!layerRef) return;
    if (auto* board = dynamic_cast<Leaderboards::UI::LeaderboardsMainMenu*>(
            layerRef->leaderboardsMainMenu.get()))
      board->categoryVersions[c] = version;
    // The version is stored on the board before it is opened, so it is there when the board loads.
    // The callback returns the user to the cup they came from, if the cups menu still exists.
    layerRef->GoToLeaderboards(c, [menu] {
      if (menu) menu->OpenLastTournDetails();
    });
  });
}

// ---- the winner announcement

bool CupWinnerMenu::HasNewCupWinner() {
  const TournamentsList* list = cupsConfigsLoader ? cupsConfigsLoader->TournamentsData() : nullptr;
  if (!list) return false;
  for (const auto& cup : *list)
    if (cup && cup->LatestCupWinner && cup->LatestCupWinnerLBVersion != -1 &&
        engine::PlayerPrefs::GetInt(cup->TournamentId(), 0) != cup->LatestCupWinnerLBVersion)
      return true;
  return false;
}

bool CupWinnerMenu::IsEligableToOpen() {
  return HasNewCupWinner();
}

// Uses the same test as HasNewCupWinner, and the two must stay alike, or the menu would count as
// ready to open and then show nothing. With several new winners, one is announced per opening.
void CupWinnerMenu::Open() {
  // The cup announced is the first whose winner the user has not seen.
  _winnerTournament = nullptr;
  if (const TournamentsList* list =
          cupsConfigsLoader ? cupsConfigsLoader->TournamentsData() : nullptr)
    for (const auto& cup : *list)
      if (cup && cup->LatestCupWinner && cup->LatestCupWinnerLBVersion != -1 &&
          engine::PlayerPrefs::GetInt(cup->TournamentId(), 0) != cup->LatestCupWinnerLBVersion) {
        _winnerTournament = cup;
        break;
      }
  // Returns before the base Open, so the menu does not appear without a winner.
  if (!_winnerTournament) return;
  Menu::Open();
  if (_cupWinnerProfile) _cupWinnerProfile->UpdateUser(_winnerTournament->LatestCupWinner, true, 0);
  for (size_t i = 0; i < cupsTitles.size(); ++i)
    SetShown(cupsTitles[i], i == size_t(EnumValueOf(_winnerTournament->TournamentType)));
}

void CupWinnerMenu::Close() {
  Menu::Close();
  // The winner counts as seen on closing and not on opening, so an announcement that was never
  // closed comes up again. Only this cup's version is stored; other new winners remain to be
  // announced.
  if (_winnerTournament)
    engine::PlayerPrefs::SetInt(_winnerTournament->TournamentId(),
                                _winnerTournament->LatestCupWinnerLBVersion);
}

// ---- info buttons

void UI_MiniInfoButton::Start() {
  if (b_openInfoButton)
    b_openInfoButton->onClick->Add(
        this, [this] { Open(); }, "Open");
}

void UI_MiniInfoButton::Open() {
  // The key has to be set on the button; without one a line is logged and no popup appears.
  if (INFO_ID_KEY.empty()) {
    engine::Debug::Log("No Info popup item ID key assigned!");
    return;
  }
  // The popup is given the button's own position to open at.
  if (auto* popups = Popups())
    popups->ShowMiniInfo(INFO_ID_KEY, transform().position(), reverse, 0);
}

void UI_MiniInfoButtonCup::Start() {
  if (b_openInfoButton)
    b_openInfoButton->onClick->Add(
        this, [this] { Open(); }, "Open");
}

// The cup variant stays silent when the key is empty, and it uses the cup popup, which takes no
// reverse flag.
void UI_MiniInfoButtonCup::Open() {
  if (INFO_ID_KEY.empty()) return;
  if (auto* popups = Popups()) popups->ShowMiniInfoCup(INFO_ID_KEY, transform().position(), 0);
}

}  // namespace Cups
