#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace BrainCloud {

// One application of the back end: its id and the secret key that signs its requests.
struct AppKeys {
  std::string appId;
  std::string secretKey;
};

// The client's settings (data/settings/braincloud.json, overridable by environment
// variables; docs/backend-protocol.md section 5 lists both).
struct ClientSettings {
  std::string serverUrl;
  double timeoutSeconds = 15;
  double heartbeatSeconds = 10;
  int64_t maxUploadBytes = 10 * 1024 * 1024;
  std::string defaultApp;  // the application used by Client::Initialize()
  std::vector<std::pair<std::string, AppKeys>> apps;

  const AppKeys* App(std::string_view name) const;
  const AppKeys* DefaultApp() const { return App(defaultApp); }
  void SetApp(std::string name, AppKeys keys);

  // Reads a settings text; empty (with the reason in `error`) when it is not a JSON object
  // or a field has the wrong type. Missing fields keep their defaults.
  static std::optional<ClientSettings> Parse(std::string_view json, std::string* error = nullptr);
  // Applies BALOOT_SERVER, BALOOT_BC_SERVER, BALOOT_BC_APP, BALOOT_BC_APP_ID and
  // BALOOT_BC_SECRET.
  void ApplyEnvironment();
  // The shipped settings file (services::FindSettingsFile) with the environment applied;
  // when no readable file is found, the environment alone, and an error is logged.
  static ClientSettings Load(std::string_view sourceDir = {});
};

}  // namespace BrainCloud
