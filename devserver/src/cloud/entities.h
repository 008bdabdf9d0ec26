#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cloud/accounts.h"
#include "cloud/json.h"

namespace devserver::store {
class Database;
}

namespace devserver::cloud {

// Who asks: a signed-in user, or the server's own code (scripts, lobbies), which may read
// and change every entity.
struct Caller {
  std::string profile_id;
  bool server = false;

  static Caller User(std::string profileId) { return {std::move(profileId), false}; }
  static Caller Server() { return {{}, true}; }
};

// Custom entities: typed JSON records with an owner, an access list for other users
// ({"other": 0} none, 1 read, 2 read and write) and an optional time to live.
//
// Every entity has the user who created it as its writer. An owned entity also names that
// user as its "ownerId"; an entity created as not owned has a null "ownerId" (shared data
// such as open rooms), and other users reach it only through its access list.
class Entities {
 public:
  Entities(store::Database& db, Clock clock);

  struct Options {
    int other_access = 0;         // 0, 1 or 2
    int64_t time_to_live_ms = 0;  // 0: never expires
    bool owned = true;
  };

  // The entity as the client sees it:
  //   {"entityId", "entityType", "version", "data", "acl": {"other": n}, "ownerId",
  //    "createdAt", "updatedAt", "expiresAt" (null when it never expires)}
  Json Create(const Caller& caller, const std::string& entityType, const Json& data,
              const Options& options);
  // The entity, when the caller may read it; NotFound otherwise (an entity one may not read
  // is not told apart from one that does not exist).
  Json Get(const Caller& caller, const std::string& entityId);
  // Replaces the data (and, when given, the access list and time to live). version -1 takes
  // any version; another version than the stored one is refused. AccessDenied when the caller
  // may read but not write it.
  Json Update(const Caller& caller, const std::string& entityId, int64_t version, const Json& data,
              std::optional<int> otherAccess = std::nullopt,
              std::optional<int64_t> timeToLiveMs = std::nullopt);
  void Delete(const Caller& caller, const std::string& entityId, int64_t version = -1);
  // Deletes the entities of the type that match the criteria (see MatchesCriteria) and that
  // the caller may change; returns how many went.
  int DeleteMatching(const Caller& caller, const std::string& entityType, const Json& criteria);
  // A page of the entities of a type that the caller may read (see PageOf).
  Json Page(const Caller& caller, const std::string& entityType, const Json& context);
  // Every readable entity of the type that matches the criteria, oldest first.
  std::vector<Json> Find(const Caller& caller, const std::string& entityType, const Json& criteria);
  std::vector<Json> Find(const Caller& caller, const std::string& entityType);

  // Deletes every entity the user created (account deletion).
  void DeleteAllOf(const std::string& profileId);
  // Drops expired entities.
  void Purge();

 private:
  struct Row;
  std::optional<Row> Load(const std::string& entityId);
  static Json ToJson(const Row& row);
  static bool CanRead(const Caller& caller, const Row& row);
  static bool CanWrite(const Caller& caller, const Row& row);

  store::Database& db_;
  Clock clock_;
};

// Reads an access list sent as {"other": n} or as its text; missing gives 0.
int ParseOtherAccess(const Json& data, const char* key);
// Reads a time to live sent as a number or as decimal text; missing, 0 or -1 give 0.
int64_t ParseTimeToLive(const Json& data, const char* key);

}  // namespace devserver::cloud
