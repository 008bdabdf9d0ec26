#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The leagues and leaderboards (the logic is cloud::Leagues):
//   "root/events/leagues/leagues_loadEnergy"      → {"energy": record} (regenerated first)
//   "root/events/leagues/leagues_rechargeEnergy"  → {"energy", "paid": {"currency",
//       "balance"}}; the price doubles with each recharge; kInsufficientFunds when short
//   "root/events/leagues/leagues_claimOnboardingGift" → {"rewards": [...]}, paid once to a
//       bronze player after the first league match, [] otherwise
//   "root/events/leaderboards/leaderboard_load" {"leaderboardId", "version"} → {"players",
//       "timeTillReset"}
//   "root/events/leaderboards/leaderboard_loadLeaguesTop3" → {"players"}
//   "root/events/leaderboards/leaderboard_checkCanPlayLeagues" → {"canPlay"}
//   "root/events/user/user_consumeItem" {"itemId": a good's id} → {"quantity": left};
//       kNotOwned when the user has none
// A league search (the lobby's "leagues" type) is refused with kLeaguesClosed while closed.
// With testing on: "root/testing/leagues_setOpen" {"open", "checksStillOpen": the number of
// can-play checks that still answer true while closed, 0 unless given},
// "root/testing/leagues_addRankPoints" {"points"} (as a league match pays them),
// "root/testing/leagues_setEnergy" {"energy"} and
// "root/testing/leagues_failBoards" {"fail"} (every board request fails meanwhile).
void RegisterLeaguesScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
