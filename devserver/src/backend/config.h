#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver::backend {

// What the server answers every request with while the switch is on.
enum class Maintenance { kOff, kAppDisabled, kUnderMaintenance };

struct AppInfo {
  std::string appId;
  std::string name;
  std::string secret;  // signs every request; the client's settings carry the same value
};

// The server's settings, read from server.json in the seed folder.
struct ServerConfig {
  std::vector<AppInfo> apps;
  Maintenance maintenance = Maintenance::kOff;
  double heartbeatSeconds = 10;                // the real-time channel's heartbeat interval
  int64_t sessionIdleSeconds = 7 * 24 * 3600;  // a session unused this long has ended
  double rttTokenSeconds = 60;                 // how long a real-time connect token may wait
  int passwordIterations = 60000;              // PBKDF2 rounds for new password hashes
  int catalogPageSize = 50;                    // the item catalogue's default page size

  const AppInfo* FindApp(const std::string& appId) const;
};

// Parses server.json; throws std::runtime_error on a missing or malformed file.
ServerConfig LoadServerConfig(const std::string& path);

std::optional<Maintenance> ParseMaintenance(const std::string& name);
const char* MaintenanceName(Maintenance m);

}  // namespace devserver::backend
