#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver::cloud {

// What the server answers every request with while the switch is on.
enum class Maintenance { kOff, kAppDisabled, kUnderMaintenance };

struct AppInfo {
  std::string app_id;
  std::string name;
  std::string secret;  // signs every request; the client's settings carry the same value
};

// The server's settings: server.json of the seed folder, and the applications' secrets
// from the client's own settings files (see LoadClientSecrets).
struct ServerConfig {
  std::vector<AppInfo> apps;
  std::string gs_secret;  // signs the older back end's requests
  // Signs the receipts of the device's purchase service (purchases.json); empty: no receipt
  // is accepted.
  std::string iap_receipt_key;
  Maintenance maintenance = Maintenance::kOff;
  double heartbeat_seconds = 10;                 // the real-time channel's heartbeat interval
  int64_t session_idle_seconds = 7 * 24 * 3600;  // a session unused this long has ended
  double rtt_token_seconds = 60;                 // how long a real-time connect token may wait
  int password_iterations = 60000;               // PBKDF2 rounds for new password hashes
  int catalog_page_size = 100;                   // the item catalogue's default page size

  const AppInfo* FindApp(const std::string& appId) const;
};

// Parses server.json; throws std::runtime_error on a missing or malformed file.
ServerConfig LoadServerConfig(const std::string& path);

// Reads the secrets the server must share with the client from the client's settings
// folder: every application of braincloud.json ("apps": name → {"appId", "secretKey"}) and
// the "secretKey" of gs.json. With useEnvironment, the variables the client also reads
// override them: BALOOT_BC_APP (the default application's name), BALOOT_BC_APP_ID,
// BALOOT_BC_SECRET and BALOOT_GS_SECRET. Throws std::runtime_error when a file is missing
// or malformed. The "receiptKey" of purchases.json (optional; BALOOT_IAP_RECEIPT_KEY
// overrides it) checks the receipts of real-money purchases.
void LoadClientSecrets(const std::string& settingsDir, bool useEnvironment, ServerConfig& config);

std::optional<Maintenance> ParseMaintenance(const std::string& name);
const char* MaintenanceName(Maintenance m);

}  // namespace devserver::cloud
