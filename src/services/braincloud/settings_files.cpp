/*
 * Finds and reads client settings files, with an environment variable that takes precedence over
 * the data folders.
 */
#include "services/braincloud/settings_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/localization.h"

namespace fs = std::filesystem;

namespace services {

std::optional<std::string> FindSettingsFile(std::string_view name, std::string_view sourceDir) {
  // With an error code, is_regular_file reports a failure as false instead of throwing, so the
  // search goes on.
  std::error_code ec;
  if (std::string dir = EnvironmentValue("BALOOT_SETTINGS_DIR"); !dir.empty()) {
    fs::path p = fs::path(dir) / name;
    if (fs::is_regular_file(p, ec)) return p.string();
    // A folder named by the variable is final: a file missing there is not looked for elsewhere.
    return std::nullopt;
  }
  for (const auto& root : DataRootCandidates(sourceDir)) {
    fs::path p = fs::path(root) / "settings" / name;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

std::string EnvironmentValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

}  // namespace services
