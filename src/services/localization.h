#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/event.h"

namespace services {

// One named value for a term's "{[NAME]}" placeholder ("{[VALUE0]}", "{[VALUE1]}", ...).
struct LocalizationParameter {
  std::string name;
  std::string value;
  // The value is itself a term and shows its translation (or itself when it has none).
  bool localize = false;
};
using LocalizationParameters = std::vector<LocalizationParameter>;

// The parameters "VALUE0", "VALUE1", ... in order, each marked as the given flag says.
LocalizationParameters ValueParameters(const std::vector<std::string>& values,
                                       bool localize = true);

struct LanguageInfo {
  std::string name;  // "arabic"
  std::string code;  // "ar"
  bool rightToLeft = false;
};

// How a translated text is made ready for a label.
struct TranslateOptions {
  // Shape and reorder right-to-left lines for a renderer that does neither.
  bool fixForRightToLeft = true;
  // Characters per line when the language is right to left; 0 or less: no breaking.
  int maxLineLengthForRightToLeft = 0;
  bool hinduDigits = false;
};

// Terms of every language, keyed by language code and then by term.
struct LocalizationTables {
  std::vector<LanguageInfo> languages;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms;

  // Reads <folder>/languages.json and the term file of each language it lists. A term
  // file that is missing or malformed, and entries that are not text, are logged and
  // skipped; nothing is returned when the language list itself cannot be read.
  static std::optional<LocalizationTables> LoadFolder(const std::string& folder);
};

// The localisation library: terms per language, named parameters, the current
// language (remembered in the stored preferences when asked) and right-to-left fixing.
// Missing terms show as the term itself, with one warning per term and language.
class ILocalization {
 public:
  virtual ~ILocalization() = default;

  virtual std::vector<LanguageInfo> Languages() const = 0;
  virtual LanguageInfo CurrentLanguage() const = 0;
  // Picks a language by code, else by name. `remember` stores the choice; `forceReload`
  // raises OnLocalize even when the language does not change. False when unknown.
  virtual bool SetCurrentLanguage(std::string_view name, std::string_view code,
                                  bool remember = true, bool forceReload = false) = 0;
  // The raw text of a term in a language (the current one when `code` is empty).
  virtual std::optional<std::string> FindTranslation(std::string_view term,
                                                     std::string_view code = {}) const = 0;

  // The display text of a term: translated (or the term itself), parameters put in,
  // fixed for right-to-left display as the options say. An empty term gives "".
  std::string GetTranslation(std::string_view term, const TranslateOptions& options = {}) const;
  std::string Localize(std::string_view term, const LocalizationParameters& parameters,
                       const TranslateOptions& options = {}) const;
  // Fills "{[NAME]}" placeholders in one pass (inserted values are not expanded again);
  // placeholders without a parameter stay as they are.
  std::string ApplyParameters(std::string_view text,
                              const LocalizationParameters& parameters) const;

  // Raised after the current language changed, so that labels can refresh.
  engine::Event<>& OnLocalize() { return _onLocalize; }

 protected:
  void ReportMissing(std::string_view term, const std::string& code) const;

 private:
  engine::Event<> _onLocalize;
  mutable std::mutex _reportedMutex;
  mutable std::set<std::pair<std::string, std::string>> _reported;
};

// Where the shipped data files live: the first folder holding localization/languages.json
// among $BALOOT_DATA_ROOT, <sourceDir>/data (the program passes its BALOOT_SOURCE_DIR),
// $BALOOT_SOURCE_DIR/data, <executable folder>/data and <executable folder>/../data.
std::vector<std::string> DataRootCandidates(std::string_view sourceDir = {});
std::optional<std::string> FindDataRoot(std::string_view sourceDir = {});

struct LocalizationSettings {
  std::string dataRoot;  // holds localization/
  std::string defaultLanguageCode = "ar";
  std::string preferenceKey = "localization_language";

  // dataRoot from FindDataRoot (empty when none is found).
  static LocalizationSettings Defaults(std::string_view sourceDir = {});
};

class Localization : public ILocalization {
 public:
  Localization(LocalizationTables tables, LocalizationSettings settings = {});

  // Loads the tables under settings.dataRoot and restores the remembered language (when
  // an engine is current); null, with an error logged, when the data cannot be read.
  static std::shared_ptr<Localization> Create(const LocalizationSettings& settings);

  std::vector<LanguageInfo> Languages() const override;
  LanguageInfo CurrentLanguage() const override;
  bool SetCurrentLanguage(std::string_view name, std::string_view code, bool remember = true,
                          bool forceReload = false) override;
  std::optional<std::string> FindTranslation(std::string_view term,
                                             std::string_view code = {}) const override;

  // The stored choice, when it names a known language.
  void RestoreRememberedLanguage();

 private:
  const LanguageInfo* FindLanguage(std::string_view name, std::string_view code) const;

  LocalizationTables _tables;
  LocalizationSettings _settings;
  size_t _current = 0;
};

// Creates the real localisation from the shipped data (see FindDataRoot) and installs it
// in the Locator. Without data it installs an empty one, so every term shows as itself,
// and logs an error.
std::shared_ptr<ILocalization> InstallLocalization(std::string_view sourceDir = {});

}  // namespace services
