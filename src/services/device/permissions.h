#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/device/deferred.h"

namespace services {

inline constexpr std::string_view kMicrophonePermission = "android.permission.RECORD_AUDIO";
inline constexpr std::string_view kPostNotificationsPermission =
    "android.permission.POST_NOTIFICATIONS";

// Runtime permissions. A request opens the system's dialog and returns at once: the
// answer shows in a later check, never in the call itself.
class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool HasUserAuthorizedPermission(std::string_view permission) const = 0;
  virtual void RequestUserPermission(std::string_view permission) = 0;
};

// A desktop asks for nothing: every permission is held.
class DesktopPermissions final : public Permissions {
 public:
  bool HasUserAuthorizedPermission(std::string_view) const override { return true; }
  void RequestUserPermission(std::string_view) override {}
};

// Holds what the test grants; a request is recorded and, when the test has set the
// user's answer for it, that answer arrives later (on the next frame, or at release).
class RecordingPermissions final : public Permissions {
 public:
  bool HasUserAuthorizedPermission(std::string_view permission) const override;
  void RequestUserPermission(std::string_view permission) override;

  void Grant(std::string_view permission) { _granted.insert(std::string(permission)); }
  void Revoke(std::string_view permission) { _granted.erase(std::string(permission)); }
  // What the user will answer in the dialog (none: the dialog is dismissed).
  void SetAnswer(std::string_view permission, std::optional<bool> grant);

  std::vector<std::string> requests;
  Deferred answers;

 private:
  std::set<std::string, std::less<>> _granted;
  std::map<std::string, bool, std::less<>> _answers;
};

}  // namespace services
