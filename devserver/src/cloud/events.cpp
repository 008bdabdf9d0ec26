/*
 * Keeps a mailbox of events per user in one SQLite table. Add writes an event for its recipient,
 * List reads a recipient's events in the order they came, and they stay until Delete or
 * DeleteAllOf removes them. Reading an event does not remove it, so a client sees it again until
 * it deletes it.
 */
#include "cloud/events.h"

#include <nlohmann/json.hpp>

#include "store/database.h"

namespace devserver::cloud {

using store::AsInt;
using store::AsText;

namespace {

// The index covers both the filter and the main sort key of List.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS incoming_events (
  ev_id TEXT PRIMARY KEY,
  to_profile TEXT NOT NULL,
  from_profile TEXT NOT NULL,
  event_type TEXT NOT NULL,
  event_data TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS incoming_events_by_profile ON incoming_events(to_profile, created_at);
)sql";

}  // namespace

IncomingEvents::IncomingEvents(store::Database& db, Clock clock)
    : db_(db), clock_(std::move(clock)) {
  db_.Exec(kSchema);
}

// The reply is made from the values just stored, so it carries the same fields as the entry List
// later gives for this event.
Json IncomingEvents::Add(const std::string& toProfileId, const std::string& fromProfileId,
                         const std::string& eventType, const Json& eventData) {
  const std::string evId = NewGuid();
  const int64_t now = clock_();
  db_.Run(
      "INSERT INTO incoming_events (ev_id, to_profile, from_profile, event_type, event_data, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?)",
      {evId, toProfileId, fromProfileId, eventType, Dump(eventData), now});
  return {{"evId", evId},           {"fromPlayerId", fromProfileId}, {"toPlayerId", toProfileId},
          {"eventType", eventType}, {"eventData", eventData},        {"createdAt", now}};
}

// rowid keeps events of the same millisecond in the order they were added.
std::vector<Json> IncomingEvents::List(const std::string& profileId) const {
  std::vector<Json> out;
  for (const auto& row : db_.Query(
           "SELECT ev_id, from_profile, event_type, event_data, created_at FROM incoming_events "
           "WHERE to_profile = ? ORDER BY created_at, rowid",
           {profileId})) {
    // Event data that does not parse is given as an empty object, so one bad row does not block
    // the rest of the list.
    auto data = ParseJson(AsText(row[3]));
    out.push_back({{"evId", AsText(row[0])},
                   {"fromPlayerId", AsText(row[1])},
                   {"toPlayerId", profileId},
                   {"eventType", AsText(row[2])},
                   {"eventData", data ? *data : Json::object()},
                   {"createdAt", AsInt(row[4])}});
  }
  return out;
}

// The recipient is part of the condition, so knowing another user's event id is not enough to
// delete that event. A second delete of the same event gives false.
bool IncomingEvents::Delete(const std::string& profileId, const std::string& evId) {
  return db_.Run("DELETE FROM incoming_events WHERE to_profile = ? AND ev_id = ?",
                 {profileId, evId}) > 0;
}

// Removes only what was sent to the user. Events the user sent stay with their recipients.
void IncomingEvents::DeleteAllOf(const std::string& profileId) {
  db_.Run("DELETE FROM incoming_events WHERE to_profile = ?", {profileId});
}

}  // namespace devserver::cloud
