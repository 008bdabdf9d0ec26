/*
 * Turns the JSON settings document into a ServerConfig and maps maintenance states to and from
 * their words. LoadServerConfig checks the application list first, then the optional keys, and
 * throws at the first bad entry, so a caller gets a complete configuration or an exception.
 * Optional keys that are absent keep the struct's defaults, and unknown keys are ignored.
 */
#include "backend/config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backend/json.h"

namespace devserver::backend {

// The pointer leads into apps, so it holds only while that vector is neither changed nor
// destroyed. It is null for an unknown id, and the first entry wins if an id is repeated.
const AppInfo* ServerConfig::FindApp(const std::string& appId) const {
  for (const AppInfo& app : apps) {
    if (app.appId == appId) return &app;
  }
  return nullptr;
}

std::optional<Maintenance> ParseMaintenance(const std::string& name) {
  if (name == "off") return Maintenance::kOff;
  if (name == "disabled") return Maintenance::kAppDisabled;
  if (name == "maintenance") return Maintenance::kUnderMaintenance;
  return std::nullopt;
}

const char* MaintenanceName(Maintenance m) {
  switch (m) {
    case Maintenance::kAppDisabled:
      return "disabled";
    case Maintenance::kUnderMaintenance:
      return "maintenance";
    default:
      return "off";
  }
}

ServerConfig LoadServerConfig(const std::string& path) {
  const Json doc = ReadJsonFile(path);
  // Only builds the exception, with the file's path in front; the callers throw it.
  auto bad = [&](const std::string& what) { return std::runtime_error(path + ": " + what); };
  if (!doc.is_object()) throw bad("not an object");
  ServerConfig config;
  if (!doc.contains("apps") || !doc["apps"].is_array() || doc["apps"].empty()) {
    throw bad("\"apps\" must list at least one application");
  }
  for (const Json& a : doc["apps"]) {
    if (!a.is_object() || !a.contains("appId") || !a["appId"].is_string() ||
        !a.contains("secret") || !a["secret"].is_string() ||
        a["secret"].get<std::string>().empty()) {
      throw bad("every application needs \"appId\" and a non-empty \"secret\"");
    }
    config.apps.push_back({a["appId"].get<std::string>(), a.value("name", std::string()),
                           a["secret"].get<std::string>()});
  }
  if (doc.contains("maintenance")) {
    // A value that is not a string becomes nullopt, just like an unknown word, so both end in the
    // same error.
    auto m = doc["maintenance"].is_string()
                 ? ParseMaintenance(doc["maintenance"].get<std::string>())
                 : std::nullopt;
    if (!m) throw bad("\"maintenance\" must be \"off\", \"disabled\" or \"maintenance\"");
    config.maintenance = *m;
  }
  // An absent key leaves the field alone, while zero, a negative number or a non-number throws.
  // The value is read as the field's own type.
  auto number = [&](const char* key, auto& field) {
    if (!doc.contains(key)) return;
    if (!doc[key].is_number() || doc[key].get<double>() <= 0) {
      throw bad(std::string("\"") + key + "\" must be a positive number");
    }
    field = doc[key].get<std::remove_reference_t<decltype(field)>>();
  };
  number("heartbeatSeconds", config.heartbeatSeconds);
  number("sessionIdleSeconds", config.sessionIdleSeconds);
  number("rttTokenSeconds", config.rttTokenSeconds);
  number("passwordIterations", config.passwordIterations);
  number("catalogPageSize", config.catalogPageSize);
  return config;
}

}  // namespace devserver::backend
