#include "services/device/permissions.h"

namespace services {

bool RecordingPermissions::HasUserAuthorizedPermission(std::string_view permission) const {
  return granted_.contains(permission);
}

void RecordingPermissions::SetAnswer(std::string_view permission, std::optional<bool> grant) {
  if (grant)
    answers_[std::string(permission)] = *grant;
  else
    answers_.erase(std::string(permission));
}

void RecordingPermissions::RequestUserPermission(std::string_view permission) {
  requests.emplace_back(permission);
  auto it = answers_.find(permission);
  if (it == answers_.end()) return;
  std::string name(permission);
  bool grant = it->second;
  answers.Run([this, name, grant] {
    if (grant)
      Grant(name);
    else
      Revoke(name);
  });
}

}  // namespace services
