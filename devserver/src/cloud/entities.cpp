/*
 * Keeps typed JSON records in one SQLite table and decides for each request who may see or change
 * them. Get, Update and Delete fetch the row through Load, which hides expired rows, then test
 * read access, write access and version in that order, so a caller without read access learns
 * nothing more than "no such entity". Replies to clients are built by ToJson from the same Row
 * that was read or written. Expiry is judged against the clock in each lookup, so Purge only
 * clears out rows that lookups already ignore.
 */
#include "cloud/entities.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "cloud/failure.h"
#include "cloud/paging.h"
#include "store/database.h"

namespace devserver::cloud {

using store::AsInt;
using store::AsText;

namespace {

// An expires_at of 0 means the entity never expires. owner_id may be null, while writer_id is
// required and is empty text for entities made by the server itself. The index matches the lookup
// by type and the order by creation time in Find.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entities (
  entity_id TEXT PRIMARY KEY,
  entity_type TEXT NOT NULL,
  owner_id TEXT,
  writer_id TEXT NOT NULL,
  acl_other INTEGER NOT NULL,
  data TEXT NOT NULL,
  version INTEGER NOT NULL,
  time_to_live INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS entities_by_type ON entities(entity_type, created_at);
)sql";

// Row::From reads these columns by position and Create binds its values in the same order, so a
// change here has to be made in all three places.
constexpr const char* kColumns =
    "entity_id, entity_type, owner_id, writer_id, acl_other, data, version, time_to_live, "
    "created_at, updated_at, expires_at";

constexpr int kDefaultPageRows = 100;

}  // namespace

// One stored entity in memory. Changing a Row changes nothing in the table until a statement
// writes it back.
struct Entities::Row {
  std::string id, type;
  std::optional<std::string> owner;
  std::string writer;
  int other = 0;
  Json data;
  int64_t version = 0, ttl = 0, created_at = 0, updated_at = 0, expires_at = 0;

  // Expects the values in the order of kColumns. A null owner_id leaves owner unset, which ToJson
  // turns back into a null "ownerId".
  static Row From(const std::vector<store::Value>& v) {
    Row r;
    r.id = AsText(v[0]);
    r.type = AsText(v[1]);
    if (!store::IsNull(v[2])) r.owner = AsText(v[2]);
    r.writer = AsText(v[3]);
    r.other = static_cast<int>(AsInt(v[4]));
    // Stored text that does not parse becomes an empty object, so one bad row cannot make a whole
    // Find fail.
    auto parsed = ParseJson(AsText(v[5]));
    r.data = parsed ? *parsed : Json::object();
    r.version = AsInt(v[6]);
    r.ttl = AsInt(v[7]);
    r.created_at = AsInt(v[8]);
    r.updated_at = AsInt(v[9]);
    r.expires_at = AsInt(v[10]);
    return r;
  }
};

// ObjectOrText accepts both forms, so {"other": 1} and the text of that object both give 1. A
// missing list gives an empty object and therefore 0, no access for others; 3 is refused.
int ParseOtherAccess(const Json& data, const char* key) {
  const Json acl = ObjectOrText(data, key, Json::object());
  const int64_t other = OptInt(acl, "other", 0);
  if (other < 0 || other > 2) throw Malformed("\"other\" access must be 0, 1 or 2");
  return static_cast<int>(other);
}

// A hundred years: longer times to live are refused, so that now + time to live cannot
// overflow.
constexpr int64_t kMaxTimeToLiveMs = int64_t{100} * 366 * 24 * 3600 * 1000;

// A JSON number has to be an integer, so 1.5 is refused. As text, "60000" gives 60000 while "60s"
// is refused.
int64_t ParseTimeToLive(const Json& data, const char* key) {
  if (!data.is_object() || !data.contains(key) || data[key].is_null()) return 0;
  const Json& v = data[key];
  int64_t ttl = 0;
  if (v.is_number_integer()) {
    ttl = v.get<int64_t>();
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), ttl);
    // from_chars stops at the first character that is not part of the number and still reports
    // success, so the end has to be compared too. For "60s" it stops before the "s". A number too
    // large for 64 bits is reported through ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
      throw Malformed("\"" + std::string(key) + "\" must be a number of milliseconds");
    }
  } else {
    throw Malformed("\"" + std::string(key) + "\" must be a number of milliseconds");
  }
  // This has to come before the test for negative values, which would otherwise refuse -1.
  if (ttl == -1 || ttl == 0) return 0;
  if (ttl < 0) throw Malformed("\"" + std::string(key) + "\" must not be negative");
  if (ttl > kMaxTimeToLiveMs) throw Malformed("\"" + std::string(key) + "\" is out of range");
  return ttl;
}

Entities::Entities(store::Database& db, Clock clock) : db_(db), clock_(std::move(clock)) {
  db_.Exec(kSchema);
}

// A row whose expires_at equals the current time goes here and is also hidden by the lookups,
// which ask for expires_at > now. Rows with 0 are kept.
void Entities::Purge() {
  db_.Run("DELETE FROM entities WHERE expires_at > 0 AND expires_at <= ?", {clock_()});
}

void Entities::DeleteAllOf(const std::string& profileId) {
  // Entities made by the server have an empty writer_id, so an empty profile id would match and
  // delete all of them.
  if (profileId.empty()) return;
  db_.Run("DELETE FROM entities WHERE writer_id = ?", {profileId});
}

// The levels are ordered: write access for others (2) also passes this test for 1 or more, so
// whoever may write may also read.
bool Entities::CanRead(const Caller& caller, const Row& row) {
  return caller.server || row.writer == caller.profile_id || row.other >= 1;
}

bool Entities::CanWrite(const Caller& caller, const Row& row) {
  return caller.server || row.writer == caller.profile_id || row.other >= 2;
}

// The writer is not part of the reply; only "ownerId" is, and it is null for entities that are not
// owned. An expires_at of 0 is shown as null.
Json Entities::ToJson(const Row& row) {
  Json out = {{"entityId", row.id},
              {"entityType", row.type},
              {"version", row.version},
              {"data", row.data},
              {"acl", {{"other", row.other}}},
              {"ownerId", row.owner ? Json(*row.owner) : Json(nullptr)},
              {"createdAt", row.created_at},
              {"updatedAt", row.updated_at},
              {"expiresAt", row.expires_at > 0 ? Json(row.expires_at) : Json(nullptr)}};
  return out;
}

// An expired row that Purge has not removed yet is treated as absent, so it can be neither read,
// updated nor deleted by id.
std::optional<Entities::Row> Entities::Load(const std::string& entityId) {
  auto rows =
      db_.Query(std::string("SELECT ") + kColumns +
                    " FROM entities WHERE entity_id = ? AND (expires_at = 0 OR expires_at > ?)",
                {entityId, clock_()});
  if (rows.empty()) return std::nullopt;
  return Row::From(rows[0]);
}

// All arguments are checked before the row is built, so a refused request stores nothing. The
// reply comes from the row just inserted, without reading it back.
Json Entities::Create(const Caller& caller, const std::string& entityType, const Json& data,
                      const Options& entity) {
  if (entityType.empty()) throw Malformed("an entity needs \"entityType\"");
  if (!data.is_object()) throw Malformed("an entity's data must be an object");
  if (entity.other_access < 0 || entity.other_access > 2) throw Malformed("bad access list");
  if (entity.time_to_live_ms < 0 || entity.time_to_live_ms > kMaxTimeToLiveMs) {
    throw Malformed("bad time to live");
  }
  const int64_t now = clock_();
  Row row;
  row.id = NewGuid();
  row.type = entityType;
  // The server has no profile, so an entity it creates has a null owner even when "owned" is set.
  if (entity.owned && !caller.server) row.owner = caller.profile_id;
  // The empty writer matches no signed-in user's id, so users reach server-made entities through
  // the access list alone.
  row.writer = caller.server ? std::string() : caller.profile_id;
  row.other = entity.other_access;
  row.data = data;
  row.version = 1;
  row.ttl = entity.time_to_live_ms;
  row.created_at = row.updated_at = now;
  // Created at 1000 with a time to live of 500, the entity expires at 1500. A time to live of 0
  // has to stay 0 here, since now + 0 would make it expire at once.
  row.expires_at = entity.time_to_live_ms > 0 ? now + entity.time_to_live_ms : 0;
  db_.Run(std::string("INSERT INTO entities (") + kColumns +
              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {row.id, row.type, row.owner ? store::Value(*row.owner) : store::Value(nullptr),
           row.writer, int64_t{row.other}, Dump(row.data), row.version, row.ttl, row.created_at,
           row.updated_at, row.expires_at});
  return ToJson(row);
}

Json Entities::Get(const Caller& caller, const std::string& entityId) {
  auto row = Load(entityId);
  if (!row || !CanRead(caller, *row)) throw NotFound("no such entity");
  return ToJson(*row);
}

Json Entities::Update(const Caller& caller, const std::string& entityId, int64_t version,
                      const Json& data, std::optional<int> otherAccess,
                      std::optional<int64_t> timeToLiveMs) {
  if (!data.is_object()) throw Malformed("an entity's data must be an object");
  auto row = Load(entityId);
  if (!row || !CanRead(caller, *row)) throw NotFound("no such entity");
  if (!CanWrite(caller, *row)) throw AccessDenied("the entity belongs to another user");
  // Guards against lost updates: two clients read version 3, the first update stores version 4,
  // and the second, still naming 3, gets a 409 instead of overwriting the first. A version of -1
  // skips the test.
  if (version != -1 && version != row->version) {
    throw Failure(409, reason::kVersionMismatch, "the entity has changed since");
  }
  // Only the writer may change who else has access.
  if (otherAccess && *otherAccess != row->other && !caller.server &&
      caller.profile_id != row->writer) {
    throw AccessDenied("only the entity's owner may change its access list");
  }
  if (timeToLiveMs && (*timeToLiveMs < 0 || *timeToLiveMs > kMaxTimeToLiveMs)) {
    throw Malformed("bad time to live");
  }
  const int64_t now = clock_();
  row->data = data;
  row->version += 1;
  row->updated_at = now;
  if (otherAccess) {
    // The row has been changed in memory by now, but a throw here still leaves the stored entity
    // as it was, because the UPDATE comes last.
    if (*otherAccess < 0 || *otherAccess > 2) throw Malformed("bad access list");
    row->other = *otherAccess;
  }
  // A new time to live counts from this update, not from creation. When none is given, the old
  // expiry stays and the update does not prolong it.
  if (timeToLiveMs) {
    row->ttl = *timeToLiveMs;
    row->expires_at = *timeToLiveMs > 0 ? now + *timeToLiveMs : 0;
  }
  // owner_id, writer_id and created_at are left out, so an update never changes whose entity it is
  // or its place in Find.
  db_.Run(
      "UPDATE entities SET data = ?, version = ?, updated_at = ?, acl_other = ?, "
      "time_to_live = ?, expires_at = ? WHERE entity_id = ?",
      {Dump(row->data), row->version, now, int64_t{row->other}, row->ttl, row->expires_at,
       row->id});
  return ToJson(*row);
}

// Makes the same checks in the same order as Update. Read access alone is not enough: such a
// caller gets AccessDenied.
void Entities::Delete(const Caller& caller, const std::string& entityId, int64_t version) {
  auto row = Load(entityId);
  if (!row || !CanRead(caller, *row)) throw NotFound("no such entity");
  if (!CanWrite(caller, *row)) throw AccessDenied("the entity belongs to another user");
  if (version != -1 && version != row->version) {
    throw Failure(409, reason::kVersionMismatch, "the entity has changed since");
  }
  db_.Run("DELETE FROM entities WHERE entity_id = ?", {entityId});
}

// SQL narrows by type and expiry only; access and criteria are tested here row by row. The
// criteria see the document as ToJson builds it, not the table's columns. rowid settles the order
// of entities created in the same millisecond.
std::vector<Json> Entities::Find(const Caller& caller, const std::string& entityType,
                                 const Json& criteria) {
  CheckCriteria(criteria);
  std::vector<Json> out;
  for (const auto& values :
       db_.Query(std::string("SELECT ") + kColumns +
                     " FROM entities WHERE entity_type = ? AND (expires_at = 0 OR expires_at > ?) "
                     "ORDER BY created_at, rowid",
                 {entityType, clock_()})) {
    const Row row = Row::From(values);
    if (!CanRead(caller, row)) continue;
    Json doc = ToJson(row);
    if (MatchesCriteria(doc, criteria)) out.push_back(std::move(doc));
  }
  return out;
}

std::vector<Json> Entities::Find(const Caller& caller, const std::string& entityType) {
  return Find(caller, entityType, Json(nullptr));
}

// Entities the caller may not change are passed over without an error, so the count can be lower
// than the number of matches. The criteria are checked before the first row is deleted.
int Entities::DeleteMatching(const Caller& caller, const std::string& entityType,
                             const Json& criteria) {
  CheckCriteria(criteria);
  int count = 0;
  for (const auto& values :
       db_.Query(std::string("SELECT ") + kColumns +
                     " FROM entities WHERE entity_type = ? AND (expires_at = 0 OR expires_at > ?)",
                 {entityType, clock_()})) {
    const Row row = Row::From(values);
    if (!CanWrite(caller, row) || !MatchesCriteria(ToJson(row), criteria)) continue;
    count += db_.Run("DELETE FROM entities WHERE entity_id = ?", {row.id});
  }
  return count;
}

// Every readable entity of the type is loaded before the page is cut, so the cost grows with the
// size of the type and not with that of the page.
Json Entities::Page(const Caller& caller, const std::string& entityType, const Json& context) {
  return PageOf(Find(caller, entityType), context, kDefaultPageRows);
}

}  // namespace devserver::cloud
