/*
 * Keeps profiles, their identities and their sessions in the database. Authenticate resolves an
 * identity to a profile, creating both when the request allows it; CreateSession then issues a
 * session id, and SessionProfile turns that id back into a profile for later requests. Identities
 * with a secret hash are password logins, and those without one come from anonymous sign-in or
 * AttachNonLogin. Refused sign-ins and attachments are thrown, while plain lookups return an empty
 * result.
 */
#include "cloud/accounts.h"

#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "store/database.h"

namespace devserver::cloud {

using store::AsInt;
using store::AsText;

namespace {

// IF NOT EXISTS lets every construction run this again on a filled database. The primary key on
// type and external_id gives each identity a single owner, and Delete relies on the cascades to
// take identities and sessions along with the profile.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS profiles (
  profile_id TEXT PRIMARY KEY,
  email TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS identities (
  type TEXT NOT NULL,
  external_id TEXT NOT NULL,
  profile_id TEXT NOT NULL REFERENCES profiles(profile_id) ON DELETE CASCADE,
  secret_hash TEXT,
  PRIMARY KEY (type, external_id)
);
CREATE INDEX IF NOT EXISTS identities_by_profile ON identities(profile_id);
CREATE TABLE IF NOT EXISTS sessions (
  session_key TEXT PRIMARY KEY,
  profile_id TEXT NOT NULL REFERENCES profiles(profile_id) ON DELETE CASCADE,
  app_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_used INTEGER NOT NULL
);
)sql";

bool LooksLikeEmail(const std::string& email) {
  // Asks for exactly one @ with something on both sides: "a@b" passes, while "@b", "a@" and
  // "a@b@c" do not. The domain is not examined.
  const size_t at = email.find('@');
  return at != std::string::npos && at > 0 && at + 1 < email.size() &&
         email.find('@', at + 1) == std::string::npos && email.size() <= 254;
}

}  // namespace

// Trims spaces and tabs at both ends and lowers ASCII letters only, so " A@B " becomes "a@b".
// Authenticate and AttachLogin both use it; if only one did, an attached address might not be
// found at sign-in.
std::string NormalizeEmail(const std::string& email) {
  size_t b = 0, e = email.size();
  while (b < e && (email[b] == ' ' || email[b] == '\t')) ++b;
  while (e > b && (email[e - 1] == ' ' || email[e - 1] == '\t')) --e;
  std::string out = email.substr(b, e - b);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string NewGuid() {
  // The offsets below need 32 hex digits, cut into groups of 8, 4, 4, 4 and 12.
  const std::string h = RandomHex(16);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20, 12);
}

Accounts::Accounts(store::Database& db, const ServerConfig& config, Clock clock)
    : db_(db), config_(config), clock_(std::move(clock)) {
  db_.Exec(kSchema);
}

std::string Accounts::SessionKey(const std::string& sessionId) {
  // The digest takes no salt, so the same id leads to the same row; the table holds the digest and
  // not the id itself.
  return Sha256Hex(sessionId);
}

// Callers that need no hash pass null. When no identity is found, secretHash is left as it was.
std::optional<std::string> Accounts::FindIdentity(const std::string& type,
                                                  const std::string& externalId,
                                                  std::string* secretHash) const {
  auto rows =
      db_.Query("SELECT profile_id, secret_hash FROM identities WHERE type = ? AND external_id = ?",
                {type, externalId});
  if (rows.empty()) return std::nullopt;
  if (secretHash) *secretHash = AsText(rows[0][1]);
  return AsText(rows[0][0]);
}

// Opens no transaction of its own; Authenticate wraps it together with the insert of the identity.
std::string Accounts::CreateProfile(const std::string& email) {
  const std::string id = NewGuid();
  db_.Run("INSERT INTO profiles (profile_id, email, created_at) VALUES (?, ?, ?)",
          {id, email, clock_()});
  return id;
}

AuthOutcome Accounts::Authenticate(const AuthRequest& request) {
  if (request.type == "Anonymous") {
    // The external id stands in when the request has no separate anonymous id.
    const std::string anonymousId =
        !request.anonymous_id.empty() ? request.anonymous_id : request.external_id;
    if (anonymousId.empty()) throw Malformed("an anonymous sign-in needs \"anonymousId\"");
    auto found = FindIdentity("Anonymous", anonymousId, nullptr);
    if (found) {
      // An empty profile id makes no claim; one that is given must name the identity's owner.
      if (!request.profile_id.empty() && request.profile_id != *found) {
        throw Failure(403, reason::kProfileMismatch, "the profile id does not match");
      }
      return {*found, false};
    }
    // Tested before force_create, so a request that claims a profile under an unknown anonymous id
    // is refused and does not get a fresh account.
    if (!request.profile_id.empty()) {
      throw Failure(403, reason::kProfileMismatch, "the profile id does not match");
    }
    if (!request.force_create) throw Failure(403, reason::kAccountNotFound, "no such account");
    // Profile and identity are written together, so a failed second insert does not leave a
    // profile nobody can sign in to.
    store::Transaction tx(db_);
    const std::string id = CreateProfile("");
    db_.Run("INSERT INTO identities (type, external_id, profile_id) VALUES ('Anonymous', ?, ?)",
            {anonymousId, id});
    tx.Commit();
    return {id, true};
  }

  if (request.type == "Email" || request.type == "Universal") {
    const bool email = request.type == "Email";
    // Only e-mail addresses are normalized; a universal id is matched exactly as sent.
    const std::string externalId =
        email ? NormalizeEmail(request.external_id) : request.external_id;
    if (externalId.empty() || (email && !LooksLikeEmail(externalId))) {
      throw Malformed(email ? "not an e-mail address" : "a universal id is needed");
    }
    if (request.token.empty()) throw Malformed("a password is needed");
    std::string hash;
    auto found = FindIdentity(request.type, externalId, &hash);
    if (found) {
      // An identity stored without a hash is refused here as a wrong password, whatever the token.
      if (hash.empty() || !VerifyPassword(request.token, hash)) {
        throw Failure(403, reason::kWrongPassword, "wrong password");
      }
      return {*found, false};
    }
    if (!request.force_create) throw Failure(403, reason::kAccountNotFound, "no such account");
    // Hashed before the transaction opens, so the many rounds do not prolong it.
    const std::string newHash = HashPassword(request.token, config_.password_iterations);
    store::Transaction tx(db_);
    const std::string id = CreateProfile(email ? externalId : "");
    db_.Run(
        "INSERT INTO identities (type, external_id, profile_id, secret_hash) VALUES (?, ?, ?, ?)",
        {request.type, externalId, id, newHash});
    tx.Commit();
    return {id, true};
  }

  throw Malformed("unknown authentication type");
}

std::string Accounts::CreateSession(const std::string& profileId, const std::string& appId) {
  // The id is handed out only through the return value; afterwards the table has just its digest,
  // so it cannot be read back.
  const std::string sessionId = RandomHex(24);
  const int64_t now = clock_();
  db_.Run(
      "INSERT INTO sessions (session_key, profile_id, app_id, created_at, last_used) "
      "VALUES (?, ?, ?, ?, ?)",
      {SessionKey(sessionId), profileId, appId, now, now});
  return sessionId;
}

std::optional<std::string> Accounts::SessionProfile(const std::string& sessionId,
                                                    const std::string& appId) {
  if (sessionId.empty()) return std::nullopt;
  const std::string key = SessionKey(sessionId);
  auto rows =
      db_.Query("SELECT profile_id, app_id, last_used FROM sessions WHERE session_key = ?", {key});
  if (rows.empty()) return std::nullopt;
  const int64_t now = clock_();
  // The setting is in seconds and the clock in milliseconds. With a limit of 60, a gap of 60000
  // still passes and 60001 ends the session. An expired row is removed only here, when its id is
  // used again.
  if (now - AsInt(rows[0][2]) > config_.session_idle_seconds * 1000) {
    db_.Run("DELETE FROM sessions WHERE session_key = ?", {key});
    return std::nullopt;
  }
  // For another application the session is reported as unknown, but its row stays and its idle
  // time is not renewed.
  if (AsText(rows[0][1]) != appId) return std::nullopt;
  // Each accepted use restarts the idle period, so a session in regular use does not run out.
  db_.Run("UPDATE sessions SET last_used = ? WHERE session_key = ?", {now, key});
  return AsText(rows[0][0]);
}

void Accounts::EndSession(const std::string& sessionId) {
  EndSessionByKey(SessionKey(sessionId));
}

// Takes the stored digest, not the session id; hashing it again would match no row. An unknown key
// deletes nothing.
void Accounts::EndSessionByKey(const std::string& sessionKey) {
  db_.Run("DELETE FROM sessions WHERE session_key = ?", {sessionKey});
}

void Accounts::AttachLogin(const std::string& profileId, const std::string& type,
                           const std::string& externalId, const std::string& password) {
  const bool email = type == "Email";
  if (!email && type != "Universal") throw Malformed("unknown identity type");
  const std::string id = email ? NormalizeEmail(externalId) : externalId;
  if (id.empty() || (email && !LooksLikeEmail(id))) {
    throw Malformed(email ? "not an e-mail address" : "a universal id is needed");
  }
  if (password.empty()) throw Malformed("a password is needed");
  // Refused even when the identity already belongs to this profile, unlike AttachNonLogin, which
  // accepts a repeat.
  if (FindIdentity(type, id, nullptr)) {
    throw Failure(403, reason::kWrongPassword, "the identity is in use");
  }
  // Allows one password identity of each type per profile. Rows without a hash are not counted, so
  // they do not block the first real login.
  auto existing = db_.QueryValue(
      "SELECT COUNT(*) FROM identities WHERE profile_id = ? AND type = ? AND secret_hash IS NOT "
      "NULL",
      {profileId, type});
  if (existing && AsInt(*existing) > 0) {
    throw Failure(403, reason::kWrongPassword, "the account has such an identity already");
  }
  const std::string hash = HashPassword(password, config_.password_iterations);
  store::Transaction tx(db_);
  db_.Run("INSERT INTO identities (type, external_id, profile_id, secret_hash) VALUES (?, ?, ?, ?)",
          {type, id, profileId, hash});
  // The profile's address follows the new login and replaces an earlier one, in the same
  // transaction so that the two cannot disagree.
  if (email) db_.Run("UPDATE profiles SET email = ? WHERE profile_id = ?", {id, profileId});
  tx.Commit();
}

void Accounts::AttachNonLogin(const std::string& profileId, const std::string& type,
                              const std::string& externalId) {
  if (externalId.empty()) throw Malformed("an identity needs \"externalId\"");
  auto owner = FindIdentity(type, externalId, nullptr);
  if (owner) {
    if (*owner == profileId) return;  // attached before: nothing to do
    throw Failure(403, reason::kWrongPassword, "the identity is in use");
  }
  // No secret_hash is stored, so Authenticate will not accept a password for this identity.
  db_.Run("INSERT INTO identities (type, external_id, profile_id) VALUES (?, ?, ?)",
          {type, externalId, profileId});
}

bool Accounts::Exists(const std::string& profileId) const {
  return db_.QueryValue("SELECT 1 FROM profiles WHERE profile_id = ?", {profileId}).has_value();
}

// Empty both for an unknown profile and for one without an address; Exists tells the two apart.
std::string Accounts::EmailOf(const std::string& profileId) const {
  auto v = db_.QueryValue("SELECT email FROM profiles WHERE profile_id = ?", {profileId});
  return v ? AsText(*v) : std::string();
}

void Accounts::Delete(const std::string& profileId) {
  db_.Run("DELETE FROM profiles WHERE profile_id = ?", {profileId});
}

}  // namespace devserver::cloud
