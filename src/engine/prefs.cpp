/*
 * Stores typed preferences in memory or in SQLite, and gives scripts free functions over whichever
 * store the current engine holds. The SQLite store loads the whole table into a map when it opens,
 * and Get reads only that map. Set and Delete change the map first and then run a prepared
 * statement, so the two stay in step as long as the write succeeds. The kind column records which
 * variant alternative a row holds: 0 for int, 1 for float, and 2 as written for text.
 */
#include "engine/prefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

std::optional<PrefValue> MemoryPrefsStore::Get(std::string_view key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}
void MemoryPrefsStore::Set(std::string_view key, const PrefValue& value) {
  _values.insert_or_assign(std::string(key), value);
}
// Looks the key up first because erasing by string_view needs a newer standard library than
// finding by one.
void MemoryPrefsStore::Delete(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
}
void MemoryPrefsStore::DeleteAll() {
  _values.clear();
}

struct SqlitePrefsStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  // Statements must be finalized before the connection closes, or sqlite3_close refuses with a
  // busy result. Finalizing a null statement is harmless, so this also works after a constructor
  // that failed halfway.
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (handle) sqlite3_close(handle);
  }
  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      // Copies the message before sqlite3_free releases it.
      std::string message = err ? err : "sqlite error";
      sqlite3_free(err);
      throw std::runtime_error("preferences: " + message);
    }
  }
};

SqlitePrefsStore::SqlitePrefsStore(const std::string& path)
    : _db(std::make_unique<Db>()), _path(path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // An error here is not reported on its own; if the folder is still missing, the open below fails
  // and throws. A bare file name has no parent to create.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (sqlite3_open(path.c_str(), &_db->handle) != SQLITE_OK)
    throw std::runtime_error("preferences: cannot open " + path);
  // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(_db->handle, 2000);
  // WAL with normal sync survives a killed process; only a power cut may lose the last write.
  _db->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  _db->Exec(
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
      "ival INTEGER, fval REAL, sval TEXT)");
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(_db->handle, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &select,
                     nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    int kind = sqlite3_column_int(select, 1);
    if (kind == 0)
      _cache[key] = static_cast<int32_t>(sqlite3_column_int(select, 2));
    else if (kind == 1)
      _cache[key] = static_cast<float>(sqlite3_column_double(select, 3));
    else {
      const unsigned char* text = sqlite3_column_text(select, 4);
      // The byte count is read after the text, which fixes the encoding it refers to, and keeps
      // strings with embedded zero bytes whole.
      int bytes = sqlite3_column_bytes(select, 4);
      _cache[key] = text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
    }
  }
  sqlite3_finalize(select);
  if (sqlite3_prepare_v2(
          _db->handle,
          "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4, sval=?5",
          -1, &_db->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(_db->handle, "DELETE FROM prefs WHERE key = ?1", -1, &_db->remove,
                         nullptr) != SQLITE_OK)
    throw std::runtime_error("preferences: cannot prepare statements");
}

// Defined here because destroying the unique_ptr needs the complete Db type, which the header only
// declares.
SqlitePrefsStore::~SqlitePrefsStore() = default;

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) const {
  auto it = _cache.find(key);
  if (it == _cache.end()) return std::nullopt;
  return it->second;
}

// If the write fails, the error is logged and the new value remains readable in this process
// through the cache.
void SqlitePrefsStore::Set(std::string_view key, const PrefValue& value) {
  _cache.insert_or_assign(std::string(key), value);
  sqlite3_stmt* s = _db->upsert;
  sqlite3_reset(s);
  // Reset keeps old bindings, so they are cleared to leave the columns of the other kinds NULL.
  // Without this, storing an int after a string would write the earlier text into sval.
  sqlite3_clear_bindings(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(s, 2, 0);
    sqlite3_bind_int(s, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(s, 2, 1);
    sqlite3_bind_double(s, 4, *f);
  } else {
    const auto& text = std::get<std::string>(value);
    sqlite3_bind_int(s, 2, 2);
    sqlite3_bind_text(s, 5, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(s) != SQLITE_DONE)
    Debug::LogError(std::string("preferences: write failed: ") + sqlite3_errmsg(_db->handle));
}

void SqlitePrefsStore::Delete(std::string_view key) {
  auto it = _cache.find(key);
  if (it != _cache.end()) _cache.erase(it);
  sqlite3_stmt* s = _db->remove;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE)
    Debug::LogError(std::string("preferences: delete failed: ") + sqlite3_errmsg(_db->handle));
}

// A failing statement throws from Exec, whereas Set and Delete log theirs; the cache is already
// empty by then.
void SqlitePrefsStore::DeleteAll() {
  _cache.clear();
  _db->Exec("DELETE FROM prefs");
}

// A variable that is set but empty counts as unset. With none usable, the result is a folder
// relative to the working directory.
std::string DefaultDataFolder() {
  if (const char* dir = std::getenv("BALOOT_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/baloot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/baloot";
  return ".baloot";
}

namespace PlayerPrefs {
static PrefsStore& Store() {
  return Engine::Current().prefs();
}

// A key of another kind counts as missing: after SetFloat("a", 1), GetInt("a", 5) returns 5,
// although HasKey("a") is true.
int32_t GetInt(std::string_view key, int32_t defaultValue) {
  auto v = Store().Get(key);
  if (v)
    if (auto* i = std::get_if<int32_t>(&*v)) return *i;
  return defaultValue;
}
float GetFloat(std::string_view key, float defaultValue) {
  auto v = Store().Get(key);
  if (v)
    if (auto* f = std::get_if<float>(&*v)) return *f;
  return defaultValue;
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
  auto v = Store().Get(key);
  if (v)
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return std::string(defaultValue);
}
void SetInt(std::string_view key, int32_t value) {
  Store().Set(key, value);
}
void SetFloat(std::string_view key, float value) {
  Store().Set(key, value);
}
void SetString(std::string_view key, std::string_view value) {
  Store().Set(key, std::string(value));
}
bool HasKey(std::string_view key) {
  return Store().Get(key).has_value();
}
void DeleteKey(std::string_view key) {
  Store().Delete(key);
}
void DeleteAll() {
  Store().DeleteAll();
}
// Flush is an empty default that neither store overrides, as their Set calls already take effect
// at once.
void Save() {
  Store().Flush();
}
}  // namespace PlayerPrefs

}  // namespace engine
