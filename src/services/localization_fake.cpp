/*
 * Terms and languages are kept in memory, and an index marks the current language. A switch moves
 * that index and then raises OnLocalize; a lookup without a code uses it to choose the term table.
 * Both kinds of call are recorded first, so failed ones show up too.
 */
#include "services/localization_fake.h"

namespace services {

FakeLocalization::FakeLocalization() {
  // Must stay first: the index starts at 0.
  _languages.push_back({"arabic", "ar", true});
  _languages.push_back({"english", "en", false});
}

void FakeLocalization::SetTerm(std::string_view code, std::string_view term,
                               std::string_view text) {
  _terms[std::string(code)][std::string(term)] = std::string(text);
}

void FakeLocalization::AddLanguage(LanguageInfo language) {
  _languages.push_back(std::move(language));
}

bool FakeLocalization::SetCurrentLanguage(std::string_view name, std::string_view code,
                                          bool remember, bool forceReload) {
  _changes.push_back({std::string(name), std::string(code), remember, forceReload});
  for (size_t i = 0; i < _languages.size(); ++i) {
    // A non-empty code decides alone, so "english" with "ar" picks Arabic; the name counts only
    // when the code is empty.
    if (_languages[i].code == code || (code.empty() && _languages[i].name == name)) {
      bool changed = i != _current;
      // Moved before the event, so listeners already read the new language.
      _current = i;
      if (changed || forceReload) OnLocalize().Invoke();
      return true;
    }
  }
  return false;
}

std::optional<std::string> FakeLocalization::FindTranslation(std::string_view term,
                                                             std::string_view code) const {
  _lookups.emplace_back(term);
  auto lang = _terms.find(code.empty() ? std::string_view(_languages[_current].code) : code);
  if (lang == _terms.end()) return std::nullopt;
  auto it = lang->second.find(term);
  if (it == lang->second.end()) return std::nullopt;
  return it->second;
}

}  // namespace services
