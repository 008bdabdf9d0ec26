/*
 * Creates the shared group settings on first request and finds an author's profiles by name
 * without regard to letter case.
 */
#include "foundation/addressables_settings.h"

#include <algorithm>
#include <cctype>

std::shared_ptr<AddressablesGroupsSettings> AddressablesGroupsSettings::Instance() {
  if (!_instance) _instance = std::make_shared<AddressablesGroupsSettings>();
  return _instance;
}

namespace {
std::string Lower(std::string s) {
  // tolower is undefined for negative values, so each byte is taken as an unsigned char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// The result points into authorProfiles, so changing that list may invalidate it; null means no
// match.
const AuthorProfiles* AddressablesAuthorProfileDictionary::GetAuthorProfiles(
    const std::string& authorName) const {
  const std::string wanted = Lower(authorName);
  for (const auto& profiles : authorProfiles)
    if (Lower(profiles.CommiterName) == wanted) return &profiles;
  return nullptr;
}
