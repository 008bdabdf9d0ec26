/*
 * Registration wraps the existing AUTHENTICATE operation to add the seed's reminders, and sets up
 * the promo code script with its claims table. It must run after that operation is registered,
 * because the wrapper is built around the handler found at that moment; if none is found, no
 * reminders are sent. Both seed files are read once here, so edits to them need a restart.
 */
#include "scripts/signin_scripts.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "store/database.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

// Only a missing file gives the fallback; the callers check the shape of what was read.
Json SeedFile(const std::string& seedDir, const char* name, Json fallback) {
  const std::string path = seedDir + "/" + name;
  if (!std::filesystem::exists(path)) return fallback;
  return cloud::ReadJsonFile(path);
}

std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

}  // namespace

void RegisterSignInScripts(cloud::Backend& b) {
  const Json reminders = SeedFile(b.seedDir(), "sched_notifs.json", Json::array());
  if (!reminders.is_array()) throw std::runtime_error("sched_notifs.json must be a list");
  if (cloud::OperationHandler authenticate = b.FindOperation("authentication", "AUTHENTICATE")) {
    // The wrapper keeps the earlier handler by copy and calls it first, so an exception from it
    // passes through unchanged.
    b.RegisterOperation("authentication", "AUTHENTICATE",
                        [authenticate, reminders](CallContext& ctx, const Json& data) {
                          Json out = authenticate(ctx, data);
                          out["schedNotifsData"] = reminders;
                          return out;
                        });
  }

  const Json codes = SeedFile(b.seedDir(), "promo_codes.json", Json::object());
  if (!codes.is_object()) throw std::runtime_error("promo_codes.json must be an object");
  // The primary key allows one row per user and code, and IF NOT EXISTS keeps earlier claims
  // across restarts.
  b.database().Exec(
      "CREATE TABLE IF NOT EXISTS promo_claims (profile_id TEXT NOT NULL, code TEXT NOT NULL, "
      "claimed_at INTEGER NOT NULL, PRIMARY KEY (profile_id, code))");
  b.RegisterScript(
      "/root/events/promo_codes/promoCode_claim", [codes](CallContext& ctx, const Json& args) {
        // Spaces and line ends around a typed or pasted code are ignored, but upper and lower case
        // still matter.
        const std::string code = Trim(cloud::RequireString(args, "promoCode"));
        auto it = codes.find(code);
        if (code.empty() || it == codes.end() || !it->is_object())
          return Json{{"error", kUnknownPromoCode}};
        const Json& promo = *it;
        const int64_t now = ctx.backend.Now();
        // A code is already expired at the exact moment of "expiresAt"; without a whole number
        // there it does not expire. This comes before the claim check, so a user who claimed a
        // code that has since run out is told it expired.
        if (promo.contains("expiresAt") && promo["expiresAt"].is_number_integer() &&
            promo["expiresAt"].get<int64_t>() <= now)
          return Json{{"error", kPromoCodeExpired}};
        store::Database& db = ctx.backend.database();
        if (db.QueryValue("SELECT 1 FROM promo_claims WHERE profile_id = ? AND code = ?",
                          {ctx.profile_id, code}))
          return Json{{"error", kPromoCodeClaimed}};
        const Json rewards = promo.value("rewards", Json::array());
        ctx.backend.users().GrantRewards(ctx.profile_id, rewards);
        db.Run("INSERT INTO promo_claims (profile_id, code, claimed_at) VALUES (?, ?, ?)",
               {ctx.profile_id, code, now});
        return Json{{"rewards", rewards}};
      });
}

}  // namespace devserver::scripts
