/*
 * Exposes leagues, energy, leaderboards, item use and profile viewing as cloud scripts. Most
 * handlers validate their arguments and hand over to cloud::Leagues; the onboarding gift, item use
 * and profile view work on the user data directly. State lives in the backend, so the handlers
 * keep nothing between calls. The testing scripts change that same state, which lets a test set up
 * energy, rank points or closed leagues before calling the ordinary scripts.
 */
#include "scripts/leagues_scripts.h"

#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/leagues.h"
#include "cloud/user_data.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

// The most rows requested for one board, whatever the client asks for.
constexpr int64_t kBoardRows = 50;

// Built once on first use and shared by the grant and the answer, so what the client is told
// always matches what was paid.
const Json& OnboardingGift() {
  static const Json gift =
      Json::array({Json{{"type", "money"}, {"currency", "coins"}, {"amount", 300}}});
  return gift;
}

}  // namespace

void RegisterLeaguesScripts(cloud::Backend& b) {
  b.RegisterScript("root/events/leagues/leagues_loadEnergy", [](CallContext& ctx, const Json&) {
    return Json{{"energy", ctx.backend.leagues().EnergyRecord(ctx.profile_id)}};
  });
  b.RegisterScript("root/events/leagues/leagues_rechargeEnergy", [](CallContext& ctx, const Json&) {
    return ctx.backend.leagues().Recharge(ctx.profile_id);
  });
  b.RegisterScript("root/events/leagues/leagues_claimOnboardingGift",
                   [](CallContext& ctx, const Json&) {
                     cloud::UserData& users = ctx.backend.users();
                     const Json stats = users.Section(ctx.profile_id, "stats");
                     Json section = users.Section(ctx.profile_id, "leaguesGift");
                     // Exactly one league game is required, so a user who plays a second one
                     // before claiming is no longer eligible. Missing stats count as 0 and also
                     // fail the test.
                     const bool eligible = stats.value("currentLeagueIndex", int64_t{0}) == 1 &&
                                           stats.value("leaguesGames", int64_t{0}) == 1 &&
                                           !section.value("claimed", false);
                     // Not being eligible is an ordinary answer with an empty list, not an error.
                     if (!eligible) return Json{{"rewards", Json::array()}};
                     // The claim is stored before the coins are granted, so a later call finds the
                     // mark and pays nothing.
                     section["claimed"] = true;
                     users.SetSection(ctx.profile_id, "leaguesGift", section);
                     users.GrantRewards(ctx.profile_id, OnboardingGift());
                     return Json{{"rewards", OnboardingGift()}};
                   });
  b.RegisterScript("root/events/leaderboards/leaderboard_load",
                   [](CallContext& ctx, const Json& args) {
                     const std::string id = cloud::RequireString(args, "leaderboardId");
                     if (id.size() > 64) throw cloud::Malformed("\"leaderboardId\" is too long");
                     // An absent version means -1; the accepted range is -2 to 1,000,000.
                     const int64_t version = cloud::OptIntIn(args, "version", -1, -2, 1'000'000);
                     return ctx.backend.leagues().Board(id, version, kBoardRows);
                   });
  b.RegisterScript("root/events/leaderboards/leaderboard_loadLeaguesTop3",
                   [](CallContext& ctx, const Json&) { return ctx.backend.leagues().Top3(); });
  b.RegisterScript("root/events/leaderboards/leaderboard_checkCanPlayLeagues",
                   [](CallContext& ctx, const Json&) {
                     return Json{{"canPlay", ctx.backend.leagues().CanPlay()}};
                   });
  b.RegisterScript("root/events/user/user_consumeItem", [](CallContext& ctx, const Json& args) {
    const std::string id = cloud::RequireString(args, "itemId");
    cloud::UserData& users = ctx.backend.users();
    // "itemId" names the good here, not one inventory entry as "itemUserId" does in the gift
    // scripts, hence the search by definition.
    const auto item = users.FindItemByDef(ctx.profile_id, id);
    if (!item || item->value("quantity", int64_t{0}) < 1)
      throw cloud::Failure(400, cloud::reason::kNotOwned, "the user does not own that good");
    // Adding -1 takes one unit away. If no item object comes back, the answer reports 0 left.
    const Json left = users.AddItem(ctx.profile_id, id, -1);
    return Json{{"quantity", left.is_object() ? left.value("quantity", int64_t{0}) : 0}};
  });
  // Another user's profile as others see it: no e-mail, inventory or misc data; one's own
  // in full.
  b.RegisterScript("root/events/profile/profile_load", [](CallContext& ctx, const Json& args) {
    const std::string id = cloud::RequireString(args, "playerId");
    cloud::Backend& be = ctx.backend;
    if (!be.users().HasUser(id)) throw cloud::NotFound("no such player");
    Json user = be.UserDataOf(id);
    // Sections are removed by name and the rest passes through, so a new private section in the
    // user data must be added here or other players will see it. The e-mail is blanked rather than
    // erased, which keeps the field present for clients that read it.
    if (id != ctx.profile_id) {
      user.erase("inventory");
      user.erase("miscData");
      user.erase("socialData");
      user.erase("wallet");
      if (user.contains("main") && user["main"].is_object()) user["main"]["email"] = "";
    }
    return Json{{"userData", user}};
  });
  if (b.testing()) {
    b.RegisterScript("root/testing/leagues_setOpen", [](CallContext& ctx, const Json& args) {
      cloud::Leagues& leagues = ctx.backend.leagues();
      leagues.set_open(cloud::OptBool(args, "open", true));
      // Reset to 0 when the argument is absent, so an allowance from an earlier call does not
      // linger.
      leagues.set_checks_still_open(cloud::OptIntIn(args, "checksStillOpen", 0, 0, 100));
      return Json{{"open", ctx.backend.leagues().open()}};
    });
    // Rank points as a league match's result pays them, with the promotion check after.
    b.RegisterScript("root/testing/leagues_addRankPoints", [](CallContext& ctx, const Json& args) {
      const int64_t points = cloud::RequireIntIn(args, "points", -100000, 100000);
      // The total is taken before the promotion check, so the answer does not reflect anything
      // that check may change. Negative points are accepted and lower the total.
      const int64_t total = ctx.backend.users().AddStat(ctx.profile_id, "rankPoints", points);
      ctx.backend.leagues().CheckPromotion(ctx.profile_id);
      return Json{{"rankPoints", total}};
    });
    b.RegisterScript("root/testing/leagues_setEnergy", [](CallContext& ctx, const Json& args) {
      const int64_t energy = cloud::RequireIntIn(args, "energy", 0, 1000);
      cloud::UserData& users = ctx.backend.users();
      // Balances change by a difference, so the target is turned into one: from 7 to 20 adds 13,
      // from 30 to 20 adds -10.
      users.AddBalance(ctx.profile_id, "energy", energy - users.Balance(ctx.profile_id, "energy"));
      return ctx.backend.leagues().EnergyRecord(ctx.profile_id);
    });
    b.RegisterScript("root/testing/leagues_failBoards", [](CallContext& ctx, const Json& args) {
      ctx.backend.leagues().set_fail_boards(cloud::OptBool(args, "fail", true));
      return Json::object();
    });
  }
}

}  // namespace devserver::scripts
