#pragma once

#include <memory>
#include <string>

#include "cloud/json.h"

namespace devserver::cloud {
class Backend;
}

namespace devserver::lobby {

using cloud::Json;

// The arena of the older back end: a user pays the entry price to start a run, plays arena
// games (OlderGames) until the run reaches its wins or its losses, then claims the run's
// rewards once. The run is the user's "miscData"."arenaInfo" (so the user data the client
// loads carries it): {"rewards": [{"code", "qtyfrom", "qtyTo", "isFixed"}], "winsNumber",
// "losesNumber", "maxWins", "maxLoses"}; absent when the user is not in a run.
//
// arena.json of the seed: {"price": {"currency", "amount"}, "maxWins", "maxLoses",
// "rewards": [...as above]}. The claim pays each reward good: a fixed one its "qtyfrom", a
// range from "qtyfrom" (no wins) to "qtyTo" (every win) in proportion to the run's wins.
// An owned "ticket_02" allows one loss more than "maxLoses".
//
// Events (answers in "scriptData"):
//   "action_ArenaJoin" -> {"arenaInfo"}; refused (kAlreadyInRun) during a run and (111) when
//       the price is more than the user's balance
//   "action_ArenaClaimReward" -> {"arenaRewards": rewards in the client's form, "arenaInfo":
//       null}; refused without a run (kNoRun) and before the run is over (kRunNotOver)
// Refusals are the client's own error codes ("VANTREL_ERROR").
class Arena {
 public:
  static constexpr int kNotEnoughCurrency = 111;
  static constexpr int kAlreadyInRun = 185;
  static constexpr int kNoRun = 186;
  static constexpr int kRunOver = 187;
  static constexpr int kRunNotOver = 188;

  explicit Arena(cloud::Backend& backend);
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Throws the refusal when the user may not start an arena game now.
  void CheckCanPlay(const std::string& profileId) const;
  // The result of one of the user's arena games; a game left before its end is a loss.
  void Record(const std::string& profileId, bool won);

  // The user's run, null when there is none.
  Json RunOf(const std::string& profileId) const;

 private:
  void Register();
  Json Join(const std::string& profileId);
  Json Claim(const std::string& profileId);
  bool Over(const std::string& profileId, const Json& run) const;
  void SetRun(const std::string& profileId, const Json& run);

  cloud::Backend& backend_;
  std::unique_ptr<Json> config_;
};

}  // namespace devserver::lobby
