#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/localization.h"

namespace services {

// An in-memory localisation for tests: terms are set per language by the test, language
// changes are recorded (with their remember and reload flags) and nothing is stored.
// It starts with Arabic (current) and English and no terms, so every term shows as itself.
class FakeLocalization : public ILocalization {
 public:
  struct LanguageChange {
    std::string name, code;
    bool remember = false, forceReload = false;
  };

  FakeLocalization();

  void SetTerm(std::string_view code, std::string_view term, std::string_view text);
  void AddLanguage(LanguageInfo language);

  std::vector<LanguageInfo> Languages() const override { return _languages; }
  LanguageInfo CurrentLanguage() const override { return _languages[_current]; }
  bool SetCurrentLanguage(std::string_view name, std::string_view code, bool remember = true,
                          bool forceReload = false) override;
  std::optional<std::string> FindTranslation(std::string_view term,
                                             std::string_view code = {}) const override;

  const std::vector<LanguageChange>& languageChanges() const { return _changes; }
  // Every term looked up, in order.
  const std::vector<std::string>& lookups() const { return _lookups; }

 private:
  std::vector<LanguageInfo> _languages;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> _terms;
  size_t _current = 0;
  std::vector<LanguageChange> _changes;
  mutable std::vector<std::string> _lookups;
};

}  // namespace services
