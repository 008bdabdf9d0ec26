#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace GS {

// The older back end's client settings (data/settings/gs.json; docs/backend-protocol.md
// section 5).
struct ClientSettings {
  std::string serverUrl;
  std::string secretKey;
  double timeoutSeconds = 15;   // the default request time-out
  double reconnectSeconds = 2;  // the message socket's pause before it reconnects

  static std::optional<ClientSettings> Parse(std::string_view json, std::string* error = nullptr);
  // Applies BALOOT_SERVER, BALOOT_GS_SERVER and BALOOT_GS_SECRET.
  void ApplyEnvironment();
  // The shipped file with the environment applied (the environment alone, with an error
  // logged, when no readable file is found).
  static ClientSettings Load(std::string_view sourceDir = {});
};

}  // namespace GS
