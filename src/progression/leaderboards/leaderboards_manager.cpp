/*
 * Serves leaderboards from a cache by category and league rank, and asks the back-end scripts for
 * those marked stale. A load finds or creates the board, compares its version, and either answers
 * at once or sends a request that fills that same board object in place. The request functions
 * check an answer's shape before writing anything, so a rejected answer leaves the former rows
 * standing. The stale flag is cleared only after a successful fill, which makes a failed load try
 * again next time. Logging out empties the board cache.
 */
#include "progression/leaderboards/leaderboards_manager.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/json_fields.h"
#include "engine/log.h"
#include "foundation/popups_manager.h"
#include "services/braincloud/client.h"

namespace Leaderboards {

namespace {

// The answer's "data"."response", or null when the answer has none.
std::optional<Json> ResponseOf(const std::string& answer) {
  // With exceptions turned off, unreadable text parses to a discarded value, which is not an
  // object and so ends in the empty result below.
  Json parsed = Json::parse(answer, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_object()) return {};
  Json& data = parsed["data"];
  if (!data.contains("response") || !data["response"].is_object()) return {};
  return data["response"];
}

// Gives unreadable answers the same error type as a missing client, so callers handle both through
// one path.
Error Malformed(const std::string& what) {
  return Error(ErrorType::BrainCloud, "an unreadable answer: " + what);
}

// A whole number in the int32 range, or empty.
std::optional<int32_t> Int32Of(const Json& entry, const char* key) {
  // The key is looked up first because operator[] on a const Json must not be given an absent key.
  if (!entry.is_object() || !entry.contains(key)) return {};
  return jsonfields::AsInt32(entry[key]);
}

// The user's fields sit in the row entry itself, next to rank and score, so the whole entry is
// turned back into text for the user parser.
std::shared_ptr<User> UserOf(const Json& entry) {
  if (!entry.is_object()) return nullptr;
  return JSONDataFetcher::JSONToMiniGSUser(BCGSData(jsonfields::ToText(entry)), false);
}

}  // namespace

// ---- LeaderboardsManager

void LeaderboardsManager::Awake() {
  Singleton<LeaderboardsManager>::Awake();
  // A duplicate manager stops here, so only the real instance subscribes to the events.
  if (!IsInstance()) return;
  _leaderboardsCache.clear();
  OnLeaderboardUpdated.AddListener(this, &LeaderboardsManager::MarkLeaderboardAsOutdated,
                                   "MarkLeaderboardAsOutdated");
  LocalUserLoader::OnLogOut.AddListener(this, &LeaderboardsManager::ResetLeaderboardsCache,
                                        "ResetLeaderboardsCache");
}

void LeaderboardsManager::OnDestroy() {
  // OnLogOut is reached through the class and not through this object, so it can outlive the
  // manager and must drop its listeners here. OnLeaderboardUpdated is a member and goes away
  // together with the manager.
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
}

// For example, highestRankPoints with no league gives "lb_highestRankPoints"; any other league
// rank adds an underscore and that rank's name. The back end receives this text as the board's ID,
// so renaming an enum member changes which board is asked for.
std::string LeaderboardsManager::CreateLeaderboardID(LeaderboardCategory category,
                                                     LeagueRankType leagueRank) {
  std::string id = std::string(LEADERBOARD_ID_PRIFIX) + std::string(EnumToString(category));
  if (leagueRank != LeagueRankType::none) id += "_" + std::string(EnumToString(leagueRank));
  return id;
}

void LeaderboardsManager::CreateLeaderboard(const std::string& localPlayerID,
                                            const std::string& leaderboardID,
                                            LeaderboardCategory category, LeagueRankType leagueRank,
                                            int32_t targetVersion) {
  auto& byRank = _leaderboardsCache[category];
  auto& board = byRank[leagueRank];
  // An existing board keeps its object, rows, local player and version; the arguments matter only
  // when the slot is new. Either way the board ends up stale.
  if (!board)
    board = std::make_shared<Leaderboard>(
        category, leagueRank, leaderboardID, std::vector<std::shared_ptr<LeaderboardUserEntity>>{},
        DateTime(0, DateTimeKind::Utc), localPlayerID, targetVersion);
  board->NeedsRefreshing = true;
}

std::shared_ptr<Leaderboard> LeaderboardsManager::Cached(LeaderboardCategory category,
                                                         LeagueRankType rank) const {
  // Uses find because operator[] would insert an empty slot, which a const lookup cannot do.
  auto byCategory = _leaderboardsCache.find(category);
  if (byCategory == _leaderboardsCache.end()) return nullptr;
  auto board = byCategory->second.find(rank);
  return board == byCategory->second.end() ? nullptr : board->second;
}

std::shared_ptr<Leaderboard> LeaderboardsManager::CheckAndGetCahcedLeaderboard(
    const std::string& localPlayerID, LeaderboardCategory category, LeagueRankType leagueRank,
    int32_t targetVersion) {
  const std::string id = CreateLeaderboardID(category, leagueRank);
  // After this step the slot holds a board, so LoadLeaderboard can use the result without a null
  // check.
  if (!Cached(category, leagueRank))
    CreateLeaderboard(localPlayerID, id, category, leagueRank, targetVersion);
  return Cached(category, leagueRank);
}

// The callback may run before this returns, when the board is fresh or there is no back-end
// client. On failure it receives both the error and the board, which still has its earlier rows.
void LeaderboardsManager::LoadLeaderboard(const LBLoadData& lBLoadData,
                                          CustomDelegates::LeaderboardErrorDelegate del) {
  const std::string me = LocalUserLoader::User ? LocalUserLoader::User->ID : std::string();
  auto board = CheckAndGetCahcedLeaderboard(me, lBLoadData.category, lBLoadData.leagueType,
                                            lBLoadData.targetVersion);
  // One board per category and rank: asked in another version, it is fetched again.
  if (board->Version != lBLoadData.targetVersion) {
    // Set before the request goes out, because the request reads the version from the board. If
    // version 3 is cached and 4 is asked for, the same object is refilled with version 4.
    board->Version = lBLoadData.targetVersion;
    board->NeedsRefreshing = true;
  }
  if (!board->NeedsRefreshing) {
    if (del) del(std::nullopt, board);
    return;
  }
  // Capturing the shared pointer keeps the board alive until the answer comes, even if a logout
  // clears the cache meanwhile.
  Req_LoadLeadboard(board, [board, del](const CustomDelegates::ErrorResult& error) {
    if (error) {
      if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
    } else {
      // Cleared only on success; after an error the board stays stale and the next load asks
      // again.
      board->NeedsRefreshing = false;
    }
    if (del) del(error, board);
  });
}

void LeaderboardsManager::Req_LoadLeadboard(const std::shared_ptr<Leaderboard>& leaderboard,
                                            CustomDelegates::DefaultErrorDelegate responseDel) {
  LeaderboardRequests::BCReq_LoadLeaderboard(leaderboard, std::move(responseDel));
}

// Only flags the boards: their rows stay readable until the next load refills them.
void LeaderboardsManager::MarkLBsCacheAsOutdated() {
  for (auto& [category, byRank] : _leaderboardsCache)
    for (auto& [rank, board] : byRank)
      if (board) board->NeedsRefreshing = true;
}

// Covers every cached league rank of the category; a category never loaded has nothing to mark.
void LeaderboardsManager::MarkLeaderboardAsOutdated(LeaderboardCategory category) {
  auto byCategory = _leaderboardsCache.find(category);
  if (byCategory == _leaderboardsCache.end()) return;
  for (auto& [rank, board] : byCategory->second)
    if (board) board->NeedsRefreshing = true;
}

void LeaderboardsManager::ResetLeaderboardsCache() {
  // Drops the boards instead of flagging them, since a board's local player ID is set at creation
  // and would still name the former user. Boards held elsewhere live on through their shared
  // pointers.
  _leaderboardsCache.clear();
}

void LeaderboardsManager::LoadLeaguesTop3(LeaderboardUsersErrorDelegate del) {
  // Only a non-empty list counts as cached, so an answer without players is asked for again next
  // time. The callback gets a pointer to the manager's own vector, not a copy, and must not keep
  // it beyond the manager's life.
  if (!leaguesTop3Users.empty()) {
    if (del) del(std::nullopt, &leaguesTop3Users);
    return;
  }
  leaguesTop3Users.clear();
  // The answer is collected in a separate list, so the field is replaced in one step and only on
  // success.
  auto list = std::make_shared<std::vector<std::shared_ptr<LeaderboardUserEntity>>>();
  engine::Ref<LeaderboardsManager> self(this);
  LeaderboardRequests::BCReq_LoadLeaguesTop3(
      list, [self, list, del](const CustomDelegates::ErrorResult& error) {
        if (error) {
          if (del) del(error, nullptr);
          return;
        }
        // The manager may be gone by the time the answer arrives; then there is no field to fill
        // or point to, and the callback is not run.
        if (!self) return;
        self->leaguesTop3Users = *list;
        if (del) del(std::nullopt, &self->leaguesTop3Users);
      });
}

void LeaderboardsManager::CanPlayLeagues(CustomDelegates::BoolErrorDelegate del) {
  LeaderboardRequests::BCReq_CanPlayLeagues(std::move(del));
}

// ---- LeaderboardRequests

void LeaderboardRequests::BCReq_LoadLeaderboard(const std::shared_ptr<Leaderboard>& leaderboard,
                                                CustomDelegates::DefaultErrorDelegate del) {
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"));
    return;
  }
  Json args = Json::object();
  args["leaderboardId"] = leaderboard->LeaderboardID;
  args["version"] = leaderboard->Version;
  bc->scripts().Run(
      kLoadScript, args,
      [leaderboard, del](const std::string& answer) {
        std::optional<Json> result = ResponseOf(answer);
        // A board answer carries its reset time and its rows; anything else is a failure
        // the screen shows, never an empty board.
        if (!result || !result->contains("players") || !(*result)["players"].is_array() ||
            !result->contains("timeTillReset")) {
          if (del) del(Malformed("a leaderboard without \"players\" or \"timeTillReset\""));
          return;
        }
        const auto untilReset = jsonfields::AsInt64((*result)["timeTillReset"]);
        // The upper limit is 400 days, or 34,560,000,000 milliseconds. That exceeds the int32
        // range, hence the 64-bit read and the int64_t that starts the product.
        if (!untilReset || *untilReset < 0 || *untilReset > int64_t{400} * 24 * 3600 * 1000) {
          if (del) del(Malformed("\"timeTillReset\" out of range"));
          return;
        }
        // The answer gives a remaining duration, so the date is counted from the device's present
        // time. Date and rows are both in place before the callback runs, as it may read them
        // straight away.
        leaderboard->ResetDate = DateTime::UtcNow() + TimeSpan::FromMilliseconds(*untilReset);
        UpdateLeaderboardUserEntites(*leaderboard, (*result)["players"]);
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& error) {
        if (del) del(Error(status, reasonCode, error));
      });
}

void LeaderboardRequests::BCReq_LoadLeaguesTop3(
    std::shared_ptr<std::vector<std::shared_ptr<LeaderboardUserEntity>>> top3Users,
    CustomDelegates::DefaultErrorDelegate del) {
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"));
    return;
  }
  bc->scripts().Run(
      kTop3Script, Json::object(),
      [top3Users, del](const std::string& answer) {
        std::optional<Json> result = ResponseOf(answer);
        if (!result || !result->contains("players") || !(*result)["players"].is_array()) {
          if (del) del(Malformed("the leagues' top three without \"players\""));
          return;
        }
        // Rows are appended, so the caller has to pass an empty list to get just this answer's
        // rows.
        UpdateLeaderboardUserEntites(*top3Users, (*result)["players"]);
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& error) {
        if (del) del(Error(status, reasonCode, error));
      });
}

// Every error comes with false, so a caller that looks only at the flag sees play as not allowed.
void LeaderboardRequests::BCReq_CanPlayLeagues(CustomDelegates::BoolErrorDelegate del) {
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"), false);
    return;
  }
  bc->scripts().Run(
      kCanPlayScript, Json::object(),
      [del](const std::string& answer) {
        std::optional<Json> result = ResponseOf(answer);
        // Only a JSON boolean is accepted; a number 1 or the text "true" is reported as an error.
        if (!result || !result->contains("canPlay") || !(*result)["canPlay"].is_boolean()) {
          if (del) del(Malformed("no \"canPlay\""), false);
          return;
        }
        if (del) del(std::nullopt, (*result)["canPlay"].get<bool>());
      },
      [del](int status, int reasonCode, const std::string& error) {
        if (del) del(Error(status, reasonCode, error), false);
      });
}

void LeaderboardRequests::UpdateLeaderboardUserEntites(Leaderboard& leaderBoard,
                                                       const Json& lbEntiites) {
  struct Kept {
    std::shared_ptr<User> user;
    int32_t rank;
    int32_t score;
  };
  std::vector<Kept> kept;
  if (lbEntiites.is_array()) {
    for (const Json& entry : lbEntiites) {
      auto user = UserOf(entry);
      if (!user) continue;
      const auto score = Int32Of(entry, SCORE);
      const auto rank = Int32Of(entry, RANK);
      // Entries without a readable rank or with less than one point are left out, and the later
      // ones move up. Scores 50, 0 and 30 become rows 0 and 1 with 50 and 30, each keeping the
      // rank the answer gave it.
      if (!score || *score < 1 || !rank) continue;
      kept.push_back({std::move(user), *rank, *score});
    }
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    // The row must exist before its user can be set, because UpdateUserAtIndex ignores an index
    // past the end. Counting up from 0 makes each append land at position i.
    leaderBoard.AddOrUpdateUserEntityAtIndex(i, kept[i].rank, kept[i].score);
    leaderBoard.UpdateUserAtIndex(i, kept[i].user);
  }
  // Runs last with the number of kept rows: if 10 rows shrink to 7, rows 7 to 9 go, and with none
  // kept the board becomes empty.
  leaderBoard.ClearExtraEntities(kept.size());
}

void LeaderboardRequests::UpdateLeaderboardUserEntites(
    std::vector<std::shared_ptr<LeaderboardUserEntity>>& users, const Json& lbEntiites) {
  if (!lbEntiites.is_array()) return;
  int32_t position = 0;
  for (const Json& entry : lbEntiites) {
    // Counted before use, so positions start at 1: a second entry without a rank gets rank 2.
    // Skipping nothing keeps this in step with the answer's order.
    ++position;
    const int32_t rank = Int32Of(entry, RANK).value_or(position);
    const int32_t score = Int32Of(entry, SCORE).value_or(0);
    // These rows belong to no board, so IsLocalPlayer is false for them. An entry that yields no
    // user still gets a row, so readers must check User for null.
    users.push_back(std::make_shared<LeaderboardUserEntity>(nullptr, rank, score, UserOf(entry)));
  }
}

}  // namespace Leaderboards
