/*
 * Keeps a set of granted permissions and a map of prepared answers; a request is logged at once,
 * and its answer changes the set only when the deferred queue runs it.
 */
#include "services/device/permissions.h"

namespace services {

bool RecordingPermissions::HasUserAuthorizedPermission(std::string_view permission) const {
  return _granted.contains(permission);
}

void RecordingPermissions::SetAnswer(std::string_view permission, std::optional<bool> grant) {
  if (grant)
    _answers[std::string(permission)] = *grant;
  else
    _answers.erase(std::string(permission));
}

void RecordingPermissions::RequestUserPermission(std::string_view permission) {
  requests.emplace_back(permission);
  auto it = _answers.find(permission);
  if (it == _answers.end()) return;
  // Name and answer are copied, so a later SetAnswer does not alter a pending request.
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
