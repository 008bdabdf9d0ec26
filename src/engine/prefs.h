#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;

// Where stored preferences live. Values keep their type: reading an int key as a string
// gives the default, as the preference API promises.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, const PrefValue& value) = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Flush() {}
};

class MemoryPrefsStore final : public PrefsStore {
 public:
  std::optional<PrefValue> Get(std::string_view key) const override;
  void Set(std::string_view key, const PrefValue& value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;

 private:
  std::map<std::string, PrefValue, std::less<>> _values;
};

// Preferences in one SQLite file, written through on every change, so a value set before
// the process is killed is there on the next start.
class SqlitePrefsStore final : public PrefsStore {
 public:
  // Opens (creating folders and file as needed); throws std::runtime_error on failure.
  explicit SqlitePrefsStore(const std::string& path);
  ~SqlitePrefsStore() override;
  std::optional<PrefValue> Get(std::string_view key) const override;
  void Set(std::string_view key, const PrefValue& value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  const std::string& path() const { return _path; }

 private:
  struct Db;
  std::unique_ptr<Db> _db;
  std::map<std::string, PrefValue, std::less<>> _cache;
  std::string _path;
};

// The data folder: $BALOOT_DATA_DIR, else $XDG_DATA_HOME/baloot, else ~/.local/share/baloot.
std::string DefaultDataFolder();

// The stored-preferences face scripts use; it reads and writes the current engine's store.
namespace PlayerPrefs {
int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetInt(std::string_view key, int32_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
void Save();
}  // namespace PlayerPrefs

}  // namespace engine
