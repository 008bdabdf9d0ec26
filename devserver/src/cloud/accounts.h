#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cloud/config.h"

namespace devserver::store {
class Database;
}

namespace devserver::cloud {

using Clock = std::function<int64_t()>;  // UTC milliseconds since 1970

// An authentication request as the client sends it.
struct AuthRequest {
  std::string type;         // "Anonymous", "Email", "Universal"
  std::string external_id;  // the e-mail address or universal id; the anonymous id may come here
  std::string token;        // the password (never stored, never logged)
  std::string anonymous_id;
  std::string profile_id;  // the profile id the client has stored, or empty
  bool force_create = false;
};

struct AuthOutcome {
  std::string profile_id;
  bool new_user = false;
};

// Accounts, their sign-in identities and sessions. Passwords are kept as salted PBKDF2 hashes
// and sessions by the SHA-256 of their id, so the file holds no usable credential.
class Accounts {
 public:
  Accounts(store::Database& db, const ServerConfig& config, Clock clock);

  // Signs in or creates an account; throws Failure with the sign-in reason codes.
  AuthOutcome Authenticate(const AuthRequest& request);

  // A new session for the profile, signed in through that application.
  std::string CreateSession(const std::string& profileId, const std::string& appId);
  // The profile of a live session opened with that application; refreshes its idle time.
  std::optional<std::string> SessionProfile(const std::string& sessionId, const std::string& appId);
  void EndSession(const std::string& sessionId);
  void EndSessionByKey(const std::string& sessionKey);

  // Adds a login identity (e-mail with password, or universal id with password) to an
  // account; 40307 when the identity belongs to another account or the account has one of
  // that type already.
  void AttachLogin(const std::string& profileId, const std::string& type,
                   const std::string& external_id, const std::string& password);
  // Adds an identity that names the account but cannot sign in.
  void AttachNonLogin(const std::string& profileId, const std::string& type,
                      const std::string& external_id);

  bool Exists(const std::string& profileId) const;
  std::string EmailOf(const std::string& profileId) const;
  // Removes the account with its identities and sessions.
  void Delete(const std::string& profileId);

  // The stored key of a session id: what the sessions table and channels are keyed by.
  static std::string SessionKey(const std::string& sessionId);

 private:
  std::string CreateProfile(const std::string& email);
  std::optional<std::string> FindIdentity(const std::string& type, const std::string& externalId,
                                          std::string* secretHash) const;

  store::Database& db_;
  const ServerConfig& config_;
  Clock clock_;
};

std::string NormalizeEmail(const std::string& email);
// A random id of the form 8-4-4-4-12 lower-case hex digits.
std::string NewGuid();

}  // namespace devserver::cloud
