#pragma once

#include <string>
#include <vector>

#include "cloud/accounts.h"
#include "cloud/json.h"

namespace devserver::store {
class Database;
}

namespace devserver::cloud {

// Events addressed to one user, kept until that user deletes them.
class IncomingEvents {
 public:
  IncomingEvents(store::Database& db, Clock clock);

  // Stores an event; answers it as the client reads it:
  //   {"evId", "fromPlayerId", "toPlayerId", "eventType", "eventData", "createdAt"}
  Json Add(const std::string& toProfileId, const std::string& fromProfileId,
           const std::string& eventType, const Json& eventData);
  // The user's events, oldest first.
  std::vector<Json> List(const std::string& profileId) const;
  // Deletes one of the user's events; false when the user has no such event.
  bool Delete(const std::string& profileId, const std::string& evId);
  void DeleteAllOf(const std::string& profileId);

 private:
  store::Database& db_;
  Clock clock_;
};

}  // namespace devserver::cloud
