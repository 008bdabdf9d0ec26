#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cloud/json.h"

namespace devserver::cloud {

class Backend;

// Refusals of the leagues.
inline constexpr int kNoEnergy = 40485;       // a league match needs one energy point
inline constexpr int kLeaguesClosed = 40486;  // league matches are not open now

// The leagues of the server: the ladder and the energy settings of the gameplay
// configuration ("additional"."leagues" of gameplay_config.json: "ranks" by name with
// "pointsFrom", "pointsTo", "rankUpRewards", "resetRewards"; "energySettings" with
// "secondsCostPerEnergy", "maxEnergy", "startingRechargeCost" (a cost object),
// "rechargeAmount"; "open", whether league matches may be started).
//
// Energy is the wallet's "energy" balance; its regeneration is counted from the
// "leaguesEnergy" section's "lastCreditDate" (UTC ms), one point per period up to the cap,
// the partial period carried over, exactly as the phone counts it. Each recharge costs the
// starting price times 2^"rechargeCursor" and adds "rechargeAmount".
class Leagues {
 public:
  explicit Leagues(Backend& backend);

  bool open() const { return open_; }
  void set_open(bool open) {
    open_ = open;
    checks_still_open_ = 0;
  }
  // The can-play check's answer. Testing: after set_checks_still_open(n) the next n checks
  // answer open although league matches are closed, as when the leagues close between a
  // phone's check and its league search.
  bool CanPlay();
  void set_checks_still_open(int64_t checks) { checks_still_open_ = checks; }
  // Testing: every board request fails (a back end in trouble).
  void set_fail_boards(bool fail) { fail_boards_ = fail; }

  // The user's energy record after regeneration, as the phone reads it: {"currentEnergy",
  // "lastCreditDate", "rechargeCursor", "lastRechargeDate", "settings"}.
  Json EnergyRecord(const std::string& profile);
  // Starts a league match for the user: refused with kLeaguesClosed while league matches
  // are closed (nothing is taken then), otherwise takes one point or refuses with kNoEnergy.
  void SpendEnergy(const std::string& profile);
  // Buys a recharge: {"energy": record, "paid": {"currency", "balance"}}; kInsufficientFunds
  // when the price cannot be paid (nothing changes then).
  Json Recharge(const std::string& profile);

  // After rank points changed: moves the user up to the rank its points reach, grants that
  // rank's "rankUpRewards" and sends the "rankUp" event {"oldLeague", "newLeague",
  // "rewards"}. Nothing happens when the rank stays.
  void CheckPromotion(const std::string& profile);

  // The monthly league period: the first time a user is seen in a new calendar month (UTC),
  // the rank it held pays its "resetRewards" and the user starts again from bronze with no
  // rank points.
  void CheckPeriod(const std::string& profile);

  // The leaderboard named by its id ("lb_" + category [+ "_" + league rank]): {"players":
  // the best first, each {"rank", "score", "name", "summaryFriendData"}, users without
  // points left out; "timeTillReset" in ms}. Malformed for an unknown id. A cup's board is
  // the standings of a cycle: `version` -1 the current one, -2 the last finished one (the
  // other boards have a single version).
  Json Board(const std::string& leaderboardId, int64_t version, int64_t limit);
  // The best three of the leagues over all ranks.
  Json Top3();
  // Milliseconds from now to the first day of the next month at 00:00 UTC.
  int64_t TimeTillPeriodEnd() const;

 private:
  struct Rank {
    int64_t from = 0;
    int64_t to = 0;
    std::string rank_up_rewards;  // the JSON list
    std::string reset_rewards;    // the JSON list
  };
  // The rank whose range holds the points (the open top rank when past every end).
  int64_t RankFor(int64_t points) const;
  Json Summary(const std::string& profile) const;
  Json CupBoard(const std::string& leaderboardId, int64_t version, int64_t limit);
  Json Rows(const std::string& sql, const std::vector<std::string>& params, int64_t limit);

  Backend& be_;
  std::vector<Rank> ranks_;  // entry i: the rank of value i
  int64_t seconds_per_point_ = 600;
  int64_t max_energy_ = 5;
  std::string starting_cost_;  // the JSON cost object
  int64_t recharge_amount_ = 5;
  bool open_ = true;
  int64_t checks_still_open_ = 0;
  bool fail_boards_ = false;
};

}  // namespace devserver::cloud
