#include "services/localization_fake.h"

namespace services {

FakeLocalization::FakeLocalization() {
  languages_.push_back({"arabic", "ar", true});
  languages_.push_back({"english", "en", false});
}

void FakeLocalization::SetTerm(std::string_view code, std::string_view term,
                               std::string_view text) {
  terms_[std::string(code)][std::string(term)] = std::string(text);
}

void FakeLocalization::AddLanguage(LanguageInfo language) {
  languages_.push_back(std::move(language));
}

bool FakeLocalization::SetCurrentLanguage(std::string_view name, std::string_view code,
                                          bool remember, bool forceReload) {
  changes_.push_back({std::string(name), std::string(code), remember, forceReload});
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].code == code || (code.empty() && languages_[i].name == name)) {
      bool changed = i != current_;
      current_ = i;
      if (changed || forceReload) OnLocalize().Invoke();
      return true;
    }
  }
  return false;
}

std::optional<std::string> FakeLocalization::FindTranslation(std::string_view term,
                                                             std::string_view code) const {
  lookups_.emplace_back(term);
  auto lang = terms_.find(code.empty() ? std::string_view(languages_[current_].code) : code);
  if (lang == terms_.end()) return std::nullopt;
  auto it = lang->second.find(term);
  if (it == lang->second.end()) return std::nullopt;
  return it->second;
}

}  // namespace services
