/*
 * Adds password reset by mailed code and player reports to the backend, along with the tables they
 * need. A reset takes two calls: the first stores a hashed code and puts the mail in the outbox,
 * the second checks the code, sets the new password and ends the profile's sessions. The two share
 * a count of wrong codes held in memory, while the rest of their state is in the database. Two
 * further scripts, registered only in testing mode, read back the latest mail and report.
 */
#include "scripts/account_scripts.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "cloud/accounts.h"
#include "cloud/backend.h"
#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "store/database.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Failure;
using cloud::Json;
using store::AsInt;
using store::AsText;

namespace {

// The e-mail is the primary key of `password_resets`, so an address has at most one code. Every
// statement is IF NOT EXISTS, which lets it run again on a database that already has the tables.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS password_resets (
  email TEXT PRIMARY KEY,
  code_hash TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS mail_outbox (
  mail_id INTEGER PRIMARY KEY AUTOINCREMENT,
  to_address TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  sent_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS user_reports (
  report_id INTEGER PRIMARY KEY AUTOINCREMENT,
  profile_id TEXT NOT NULL,
  report_type TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
)sql";

const std::set<std::string> kReportTypes = {"other", "suggestion", "issue", "profile", "chatTopic"};

// The account's profile when the address is an e-mail login.
std::optional<std::string> EmailLogin(store::Database& db, const std::string& email) {
  // An identity without a secret hash has no password to reset, so it counts as no login.
  auto v = db.QueryValue(
      "SELECT profile_id FROM identities WHERE type = 'Email' AND external_id = ? AND "
      "secret_hash IS NOT NULL",
      {email});
  if (!v) return std::nullopt;
  return AsText(*v);
}

// Shared by every refusal that concerns the code, so a missing, expired, exhausted or wrong one
// gives the same answer.
Failure InvalidCode() {
  return Failure(403, kInvalidResetToken, "the reset code is wrong, used or expired");
}

// Codes are typed by hand: upper-case hex digits, compared without case.
std::string NormalizeCode(std::string code) {
  // Both the generated and the typed code pass through here before hashing, since a different case
  // would give a different hash: "a1b2" and "A1B2" both become "A1B2". Other characters, spaces
  // included, are left alone.
  for (char& c : code)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

// Both operations capture the same shared pointer, which keeps the map alive after this function
// returns.
void RegisterPasswordReset(cloud::Backend& b) {
  // Wrong codes per address since its code was sent; kept outside the request's
  // transaction, which a refusal rolls back.
  auto wrongCodes = std::make_shared<std::map<std::string, int>>();

  b.RegisterOperation(
      "authentication", "RESET_EMAIL_PASSWORD", [wrongCodes](CallContext& ctx, const Json& data) {
        cloud::Backend& be = ctx.backend;
        const std::string email = cloud::NormalizeEmail(cloud::RequireString(data, "externalId"));
        if (email.empty()) throw cloud::Malformed("an e-mail address is needed");
        store::Database& db = be.database();
        const int64_t now = be.Now();
        // The row's own `sent_at` drives the cool-down. A successful reset deletes the row, and
        // the wait with it.
        if (auto sent =
                db.QueryValue("SELECT sent_at FROM password_resets WHERE email = ?", {email});
            sent && now - AsInt(*sent) < kResetMailCoolDownMs)
          throw Failure(429, kTooManyRequests, "a reset code was sent a moment ago");
        if (!EmailLogin(db, email)) {
          // Nothing tells a caller whether the address has an account.
          be.Log("password reset asked for an address without a login");
          return Json::object();
        }
        const std::string code = NormalizeCode(cloud::RandomHex(4));
        // Replacing the row makes an earlier code for this address useless, even if it had not
        // expired.
        db.Run(
            "INSERT OR REPLACE INTO password_resets (email, code_hash, sent_at, expires_at) "
            "VALUES (?, ?, ?, ?)",
            {email, cloud::Sha256Hex(code), now, now + kResetCodeLifetimeMs});
        db.Run("INSERT INTO mail_outbox (to_address, subject, body, sent_at) VALUES (?, ?, ?, ?)",
               {email, "Your password reset code", "Your password reset code is " + code, now});
        // The count belongs to the old code; the new one starts with all its attempts.
        wrongCodes->erase(email);
        be.Log("password reset code mailed");
        return Json::object();
      });

  b.RegisterOperation(
      "authentication", "RESET_EMAIL_PASSWORD_WITH_TOKEN",
      [wrongCodes](CallContext& ctx, const Json& data) {
        cloud::Backend& be = ctx.backend;
        const std::string email = cloud::NormalizeEmail(cloud::RequireString(data, "externalId"));
        const std::string code = NormalizeCode(cloud::RequireString(data, "token"));
        const std::string password = cloud::RequireString(data, "newPassword");
        if (password.empty()) throw cloud::Malformed("a password is needed");
        store::Database& db = be.database();
        auto rows =
            db.Query("SELECT code_hash, expires_at FROM password_resets WHERE email = ?", {email});
        // A code is already expired at the exact millisecond of `expires_at`.
        if (rows.empty() || AsInt(rows[0][1]) <= be.Now()) throw InvalidCode();
        // Creates the entry at 0 on first use. Coming after the check above, it adds no entry for
        // addresses without a live code.
        int& wrong = (*wrongCodes)[email];
        // Tested before the comparison, so once the limit is reached even the right code is
        // refused until a new one is sent.
        if (wrong >= kMaxResetAttempts) throw InvalidCode();
        // The hashes are compared in constant time so that the duration does not show how much of
        // them matched.
        if (!cloud::ConstantTimeEquals(cloud::Sha256Hex(code), AsText(rows[0][0]))) {
          ++wrong;
          throw InvalidCode();
        }
        // Looked up again because the login may have changed since the code was sent; the profile
        // id is also needed to end its sessions.
        auto profile = EmailLogin(db, email);
        if (!profile) throw InvalidCode();
        db.Run("UPDATE identities SET secret_hash = ? WHERE type = 'Email' AND external_id = ?",
               {cloud::HashPassword(password, be.config().password_iterations), email});
        // A code works once: with the row gone, a second use is refused as invalid.
        db.Run("DELETE FROM password_resets WHERE email = ?", {email});
        // Sessions opened under the old password must not outlive it.
        db.Run("DELETE FROM sessions WHERE profile_id = ?", {*profile});
        be.realtime().CloseProfile(*profile);
        // `wrong` refers to this entry, so it must not be used after the erase.
        wrongCodes->erase(email);
        be.Log("password reset with a code");
        return Json::object();
      });
}

void RegisterReports(cloud::Backend& b) {
  b.RegisterScript("root/events/reports/report_user", [](CallContext& ctx, const Json& args) {
    const std::string type = cloud::RequireString(args, "reportType");
    const std::string content = cloud::RequireString(args, "reportContent");
    if (!kReportTypes.count(type)) throw cloud::Malformed("unknown report type");
    // `size()` counts bytes, so text in a multi-byte encoding reaches the limit with fewer
    // characters.
    if (content.empty() || content.size() > kMaxReportBytes)
      throw cloud::Malformed("a report of 1 to 4000 bytes is needed");
    // The reporter is taken from the call context, not from the arguments, so a caller cannot name
    // another profile as the author.
    ctx.backend.database().Run(
        "INSERT INTO user_reports (profile_id, report_type, content, created_at) "
        "VALUES (?, ?, ?, ?)",
        {ctx.profile_id, type, content, ctx.backend.Now()});
    return Json::object();
  });
}

}  // namespace

// The schema runs first, so the tables exist before any handler can query them.
void RegisterAccountScripts(cloud::Backend& b) {
  b.database().Exec(kSchema);
  RegisterPasswordReset(b);
  RegisterReports(b);
  if (b.testing()) {
    b.RegisterScript("root/testing/lastMail", [](CallContext& ctx, const Json& args) {
      const std::string to = cloud::NormalizeEmail(cloud::RequireString(args, "to"));
      // Ordered by id rather than time, since two mails may share a millisecond. With no mail the
      // body is an empty string.
      auto body = ctx.backend.database().QueryValue(
          "SELECT body FROM mail_outbox WHERE to_address = ? ORDER BY mail_id DESC LIMIT 1", {to});
      return Json{{"body", body ? AsText(*body) : std::string()}};
    });
    b.RegisterScript("root/testing/lastReport", [](CallContext& ctx, const Json&) {
      auto rows = ctx.backend.database().Query(
          "SELECT report_type, content FROM user_reports WHERE profile_id = ? "
          "ORDER BY report_id DESC LIMIT 1",
          {ctx.profile_id});
      if (rows.empty()) return Json::object();
      return Json{{"reportType", AsText(rows[0][0])}, {"reportContent", AsText(rows[0][1])}};
    });
  }
}

}  // namespace devserver::scripts
