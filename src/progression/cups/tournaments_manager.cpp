/*
 * Loads the cups from the back end, keeps them in one shared list, and carries a cup match from
 * its start to the reopening of its details. Each manager call checks its input, passes the work
 * to a request function, and hands the result to the caller's delegate. The requests write into
 * the shared cup objects before they call the delegate, so holders of the same cup see the new
 * values. After a match, RegisterGameFinish waits for the main menu scene, whose start fires
 * OnCupGameFinished; the listener set by RequestPlayGame then leads to CallMenuOpen.
 */
#include "progression/cups/tournaments_manager.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "engine/log.h"
#include "foundation/general_events_holder.h"
#include "foundation/menus_ref_cache.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "progression/cups/cups_menus.h"
#include "services/braincloud/client.h"

namespace Cups {

namespace {

using CustomDelegates::DefaultErrorDelegate;
using CustomDelegates::ErrorResult;

std::optional<Json> ParseObject(const std::string& text) {
  // With exceptions turned off, bad JSON comes back as a discarded value, so malformed text and a
  // non-object such as "[1]" both end as nullopt.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// The "data" object of an answer (a service's answer), or null.
Json DataOf(const std::string& response) {
  const auto parsed = ParseObject(response);
  // The order of the tests matters: operator[] on a const Json needs the key to exist, so contains
  // comes first.
  if (!parsed || !parsed->contains("data") || !(*parsed)["data"].is_object()) return nullptr;
  return (*parsed)["data"];
}

// The "data"."response" object of a cloud script's answer, or null.
Json ScriptResponseOf(const std::string& response) {
  const Json data = DataOf(response);
  if (!data.is_object() || !data.contains("response") || !data["response"].is_object())
    return nullptr;
  return data["response"];
}

std::shared_ptr<BrainCloud::Client> Client() {
  return BrainCloud::BCConfig::AppClient();
}

// Adapts a delegate to the client's failure signature, so a failed call reaches the same delegate
// as a successful one, only with an error set.
BrainCloud::FailureCallback FailTo(DefaultErrorDelegate del) {
  return [del](int status, int reasonCode, const std::string& error) {
    del(Error(status, reasonCode, error));
  };
}

}  // namespace

// ---- requests

void TournamentsRequests::MergeConfigs(TournamentsList& list, const Json& response) {
  // Every cup starts as inactive and is switched on again only by its own record below. A cup
  // missing from the answer thus becomes inactive but keeps its timetable, enrolment and winner.
  for (auto& cup : list)
    if (cup) cup->IsActive = false;
  const Json active =
      response.is_object() ? response.value("activeCupsData", Json::array()) : Json::array();
  // A default stands in only for a missing key; a present value of another type comes through as
  // it is, so the type is still tested.
  if (active.is_array()) {
    for (const Json& element : active) {
      if (!element.is_object()) continue;
      const std::string lbId = element.value("leaderboardId", std::string());
      const auto id = EnumParse<CupLeaderboardID>(lbId);
      if (!id) {
        engine::Debug::LogWarning("a cup on an unknown leaderboard is passed over: " + lbId);
        continue;
      }
      // A cup's place in the list is its enum number. If the list holds one cup and a record for
      // number 2 arrives, the list grows to three and place 1 stays null, which is why code that
      // walks the list tests each pointer.
      const size_t index = size_t(EnumValueOf(*id));
      if (list.size() <= index) list.resize(index + 1);
      // An existing cup object is updated in place, never replaced, so menus that hold its pointer
      // stay in step with the list.
      if (!list[index]) list[index] = std::make_shared<TournamentData>(lbId);
      const auto isActive = element.find("isActive");
      // Only the integer 1 counts as active; a missing flag, another number or a JSON true leaves
      // the cup inactive.
      list[index]->IsActive = isActive != element.end() && isActive->is_number_integer() &&
                              isActive->get<int64_t>() == 1;
      list[index]->Update(element);
    }
  }
  const Json winners =
      response.is_object() ? response.value("cupsWinners", Json::object()) : Json::object();
  const Json players =
      winners.is_object() ? winners.value("players", Json::array()) : Json::array();
  if (!players.is_array()) return;
  for (const Json& element : players) {
    if (!element.is_object()) continue;
    const auto code = EnumParse<CupTournamentType>(element.value("tCode", std::string()));
    if (!code) continue;
    const size_t index = size_t(EnumValueOf(*code));
    // A winner is attached only to a cup already in the list; it does not create one. A cup with
    // no winner record here keeps the winner it had.
    if (index >= list.size() || !list[index]) continue;
    const auto version = element.find("version");
    // Versions from -1 to INT32_MAX are accepted, so the cast below cannot overflow. The check
    // comes before the winner is stored, so winner and version change together.
    if (version == element.end() || !version->is_number_integer() || version->get<int64_t>() < -1 ||
        version->get<int64_t>() > INT32_MAX)
      continue;
    list[index]->LatestCupWinner =
        JSONDataFetcher::JSONToMiniGSUser(BCGSData(element.dump()), false);
    list[index]->LatestCupWinnerLBVersion = int32_t(version->get<int64_t>());
  }
}

void TournamentsRequests::BCReq_GetTournamentsConfigs(TournamentsList& tournamentsData,
                                                      DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc) return del(Error(ErrorType::OtherError, "no back-end client"));
  // The callback keeps a bare pointer, so the caller's list must stay alive at the same address
  // until the answer arrives.
  TournamentsList* list = &tournamentsData;
  bc->scripts().Run(
      kLoadConfigScript, "{}",
      [list, del](const std::string& response) {
        MergeConfigs(*list, ScriptResponseOf(response));
        del(std::nullopt);
      },
      FailTo(del));
}

void TournamentsRequests::BCReq_GetTournamentStatus(std::shared_ptr<TournamentData> cup,
                                                    DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc || !cup) return del(Error(ErrorType::OtherError, "no back-end client"));
  bc->tournaments().GetTournamentStatus(
      cup->LeaderboardId(), -1,
      [cup, del](const std::string& response) {
        cup->Update(DataOf(response));
        del(std::nullopt);
      },
      FailTo(del));
}

void TournamentsRequests::BCReq_JoinTournament(std::shared_ptr<TournamentData> cup,
                                               DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc || !cup) return del(Error(ErrorType::OtherError, "no back-end client"));
  bc->tournaments().JoinTournament(
      cup->LeaderboardId(), cup->TournamentId(), 0,
      [cup, del](const std::string& response) {
        cup->Update(DataOf(response));
        // Set after Update, because a record with "enrolled" false would otherwise overwrite it.
        // An answer without a readable record still marks the cup as joined.
        cup->Joined = true;
        del(std::nullopt);
      },
      FailTo(del));
}

void TournamentsRequests::BCReq_CheckLBVersionsAndLoadLastTop3(
    std::shared_ptr<TournamentData> cup, std::shared_ptr<Leaderboard> leaderboard,
    std::shared_ptr<LeaderboardUserEntity> entity, DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc || !cup || !leaderboard || !entity)
    return del(Error(ErrorType::OtherError, "no back-end client"));
  // The same rule as LeaderboardTargetVersion: -1 during play, otherwise -2, so a cup still in
  // joinStarted shows the previous cycle. It relies on the phase stored at the cup's last update.
  const int versionId = cup->Status() == TournamentStatus::playStarted ? -1 : -2;
  const Json args = {{"leaderboardId", cup->LeaderboardId()}, {"versionId", versionId}};
  bc->scripts().Run(
      kTopScript, args.dump(),
      [leaderboard, entity, del](const std::string& response) {
        const Json answer = ScriptResponseOf(response);
        // The board is reused between requests, so old rows are dropped first; without this the
        // limit of three below would keep out the new ones. A failed request does not reach this
        // point and leaves the old rows.
        leaderboard->Entries.clear();
        if (answer.is_object()) {
          const auto version = answer.find("versionId");
          if (version != answer.end() && version->is_number_integer())
            leaderboard->VersionId =
                int32_t(std::clamp<int64_t>(version->get<int64_t>(), INT32_MIN, INT32_MAX));
          const Json list = answer.value("leaderboard", Json::array());
          for (const Json& e : list.is_array() ? list : Json::array()) {
            // Rows past the third are passed over, and malformed ones do not use up a place. The
            // answer's order is kept; nothing is sorted here.
            if (!e.is_object() || leaderboard->Entries.size() >= 3) continue;
            LeaderboardUserEntity entry;
            entry.PlayerId = e.value("playerId", std::string());
            entry.Name = e.value("name", std::string());
            // Clamped at 64 bits before the cast: -5 becomes 0 and 3000000000 becomes 2147483647.
            entry.ScorePoints =
                int32_t(std::clamp<int64_t>(e.value("score", int64_t{0}), 0, INT32_MAX));
            entry.Rank = int32_t(std::clamp<int64_t>(e.value("rank", int64_t{0}), 0, INT32_MAX));
            leaderboard->Entries.push_back(std::move(entry));
          }
          const Json me = answer.value("me", Json());
          // Without a "me" object the entity is left untouched, so the fresh one passed by
          // Req_GetCupTop3AndMyRank stays at rank 0 and score 0.
          if (me.is_object()) {
            entity->ScorePoints =
                int32_t(std::clamp<int64_t>(me.value("score", int64_t{0}), 0, INT32_MAX));
            entity->Rank = int32_t(std::clamp<int64_t>(me.value("rank", int64_t{0}), 0, INT32_MAX));
          }
        }
        del(std::nullopt);
      },
      FailTo(del));
}

// ---- manager

void TournamentsManager::InitTournamentsData() {
  TournamentsList list;
  // One cup is made per leaderboard id. The ids are listed in number order 0, 1, 2, which puts
  // each cup at the index MergeConfigs expects.
  for (const auto& entry : EnumTable<CupLeaderboardID>())
    list.push_back(std::make_shared<TournamentData>(std::string(entry.name)));
  _tournamentsData = std::move(list);
  _cupWinners.clear();
  _cupWinners.reserve(3);
}

void TournamentsManager::Req_GetCupsConfigs(bool forceLoad, TournamentDataListErrorDel del) {
  // An empty delegate is replaced by one that does nothing, so the paths below can call it without
  // testing.
  if (!del) del = [](const ErrorResult&, TournamentsList&) {};
  // Once a list exists, a call without forceLoad is answered at once, before this method returns;
  // callers must be ready for the delegate to run immediately.
  if (_tournamentsData && !forceLoad) return del(std::nullopt, *_tournamentsData);
  if (!_tournamentsData) InitTournamentsData();
  engine::Ref<TournamentsManager> self(this);
  TournamentsRequests::BCReq_GetTournamentsConfigs(*_tournamentsData,
                                                   [self, del](const ErrorResult& error) {
                                                     if (!self || !self->_tournamentsData) return;
                                                     // The list is passed along with an error too, so
                                                     // after a failed load the caller can still show what
                                                     // is held.
                                                     del(error, *self->_tournamentsData);
                                                   });
}

void TournamentsManager::Req_GetTournamentData(CupTournamentType type, TournamentDataErrorDel del) {
  if (!del) del = [](const ErrorResult&, std::shared_ptr<TournamentData>) {};
  if (!_tournamentsData) InitTournamentsData();
  // The cup is looked up by type rather than by index, so null places are skipped. The delegate
  // later receives this same shared object, already updated.
  auto cup = GetTournamentDataByType(type);
  if (!cup) return del(Error(ErrorType::OtherError, "no such cup"), nullptr);
  TournamentsRequests::BCReq_GetTournamentStatus(
      cup, [cup, del](const ErrorResult& error) { del(error, cup); });
}

std::shared_ptr<TournamentData> TournamentsManager::GetTournamentDataByType(
    CupTournamentType type) {
  if (!_tournamentsData) return nullptr;
  for (const auto& cup : *_tournamentsData)
    if (cup && cup->TournamentType == type) return cup;
  return nullptr;
}

void TournamentsManager::Req_GetCupTop3AndMyRank(CupTournamentType type,
                                                 TournamentRanksErrorDel del) {
  if (!del)
    del = [](const ErrorResult&, std::shared_ptr<Leaderboard>,
             std::shared_ptr<LeaderboardUserEntity>) {};
  if (!_tournamentsData) InitTournamentsData();
  auto cup = GetTournamentDataByType(type);
  if (!cup) return del(Error(ErrorType::OtherError, "no such cup"), nullptr, nullptr);
  // One board is cached per leaderboard; the first lookup inserts a null pointer, which is filled
  // here. Later requests refill the same object, so anyone still holding it sees the new rows. The
  // user's own entry is new for each request.
  auto& cached = _cupLeaderboardCaches[cup->LeaderboardType];
  if (!cached) {
    cached = std::make_shared<Leaderboard>();
    cached->LeaderboardId = cup->LeaderboardId();
    cached->UserId = LocalUserLoader::User ? LocalUserLoader::User->ID : std::string();
    cached->Category = cup->LeaderboardCategory();
  }
  auto leaderboard = cached;
  auto entity = std::make_shared<LeaderboardUserEntity>();
  TournamentsRequests::BCReq_CheckLBVersionsAndLoadLastTop3(
      cup, leaderboard, entity,
      [leaderboard, entity, del](const ErrorResult& error) { del(error, leaderboard, entity); });
}

void TournamentsManager::Req_JoinTournament(std::shared_ptr<TournamentData> tournData,
                                            TournamentDataErrorDel del) {
  if (!del) del = [](const ErrorResult&, std::shared_ptr<TournamentData>) {};
  if (!tournData) return del(Error(ErrorType::OtherError, "no such cup"), nullptr);
  TournamentsRequests::BCReq_JoinTournament(tournData, [tournData, del](const ErrorResult& error) {
    // The local wallet is debited only after the back end accepts the join, and before the
    // delegate runs. The fee is read after the cup's update, so a fee sent with the answer is the
    // one used.
    if (!error && LocalUserLoader::User && LocalUserLoader::User->Wallet)
      LocalUserLoader::User->Wallet->DebitMoney(tournData->EnrolCost.Money, 1);
    del(error, tournData);
  });
}

void TournamentsManager::RequestPlayGame(std::shared_ptr<TournamentData> selectedTournData) {
  if (!selectedTournData) return;
  // Remembered for the return from the match: CallMenuOpen reopens the details of this cup.
  _selectedGameTourn = selectedTournData;
  auto data = std::make_shared<LobbyData>();
  data->TicketIndex = EnumValueOf(selectedTournData->TournamentType);
  data->GameType = GameType::cup;
  // The cup's number ends the title key, so kelvorCup gives a key ending in "_2".
  data->VsTitle = "VS_TITLE_" + std::string(EnumToString(GameType::cup)) + "_" +
                  std::to_string(EnumValueOf(selectedTournData->TournamentType));
  // Clears the listener of an earlier match; otherwise a second match would open the details
  // twice. This drops every listener of the event, so one added elsewhere has to be added again
  // after this call.
  OnCupGameFinished.RemoveAllListeners();
  engine::Ref<TournamentsManager> self(this);
  OnCupGameFinished.AddListener(
      this,
      [self] {
        if (self)
          self->Invoke("CallMenuOpen", 0.5f, [self] {
            // Tested again because the manager may have gone during the delay.
            if (self) self->CallMenuOpen();
          });
      },
      "CallMenuOpen");
  if (auto* lobbies = Gameplay::LobbyLogic::Instance())
    lobbies->Play(std::move(data));
  else
    engine::Debug::LogError("no lobby logic to start a cup match");
}

void TournamentsManager::RegisterGameFinish() {
  auto* events = GeneralEventsHolder::Instance();
  // Repeated calls before the main menu starts add only one listener. Without an events holder the
  // flag stays false, so a later call can still register.
  if (!events || _gameFinishPending) return;
  _gameFinishPending = true;
  events->OnMainMenuSceneStarted.AddListener(this, &TournamentsManager::InvokeAndClearGameFinished,
                                             "InvokeAndClearGameFinished");
}

void TournamentsManager::InvokeAndClearGameFinished() {
  // The flag and the listener are cleared before the event fires, so one registration gives one
  // signal and a listener may register the next match from inside its own call.
  _gameFinishPending = false;
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnMainMenuSceneStarted.RemoveListener(this,
                                                  &TournamentsManager::InvokeAndClearGameFinished);
  OnCupGameFinished.Invoke();
}

void TournamentsManager::CallMenuOpen() {
  auto* loader = LocalUserLoader::Instance();
  engine::Ref<TournamentsManager> self(this);
  // Shared by the success, failure and no-loader paths. The selected cup is read when this runs,
  // not when the reload starts, and nothing opens if no cup was selected or the menu is not found.
  auto open = [self] {
    if (!self || !self->_selectedGameTourn) return;
    if (auto* menu = MenusRefCache::GetMenu<TournamentsMenu>())
      menu->OpenTournDetails(self->_selectedGameTourn);
  };
  if (!loader) return open();
  // The details open whether or not the reload succeeds: a failed reload leaves the data
  // the phone had.
  loader->ReloadUserData(open, false, [open](const ErrorResult&) { open(); });
}

}  // namespace Cups
