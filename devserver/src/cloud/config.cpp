/*
 * Builds the server's settings in two steps. LoadServerConfig turns one JSON file into a fresh
 * ServerConfig that has no applications yet, and LoadClientSecrets then fills the applications and
 * keys of that object from the client's settings folder. Until the second step has run, FindApp
 * has nothing to find. Bad input is reported by throwing a std::runtime_error whose text starts
 * with the path of the file at fault, except for an application left incomplete by the
 * environment, which is reported by name.
 */
#include "cloud/config.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "cloud/json.h"

namespace devserver::cloud {

// The pointer leads into the apps vector, so it stops being valid once apps is changed or the
// config is destroyed. An unknown id gives nullptr.
const AppInfo* ServerConfig::FindApp(const std::string& appId) const {
  for (const AppInfo& app : apps) {
    if (app.app_id == appId) return &app;
  }
  return nullptr;
}

// Names match exactly, in lower case. An unknown name gives nullopt and not kOff, so that a typing
// error can be refused and does not quietly leave the switch off.
std::optional<Maintenance> ParseMaintenance(const std::string& name) {
  if (name == "off") return Maintenance::kOff;
  if (name == "disabled") return Maintenance::kAppDisabled;
  if (name == "maintenance") return Maintenance::kUnderMaintenance;
  return std::nullopt;
}

// The reverse of ParseMaintenance. The default branch covers kOff, so the result is never null.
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
  auto bad = [&](const std::string& what) { return std::runtime_error(path + ": " + what); };
  if (!doc.is_object()) throw bad("not an object");
  ServerConfig config;
  if (doc.contains("maintenance")) {
    // A value that is not text ends as nullopt too and so meets the same error as an unknown name;
    // calling get on it would throw the JSON library's own type error, without the path.
    auto m = doc["maintenance"].is_string()
                 ? ParseMaintenance(doc["maintenance"].get<std::string>())
                 : std::nullopt;
    if (!m) throw bad("\"maintenance\" must be \"off\", \"disabled\" or \"maintenance\"");
    config.maintenance = *m;
  }
  // Takes the target type from the field itself, so one lambda serves the double, int64_t and int
  // settings. A missing key keeps the default from the struct: without "heartbeatSeconds" the
  // interval stays 10, while 0 or "10" in quotes throws.
  auto number = [&](const char* key, auto& field) {
    if (!doc.contains(key)) return;
    if (!doc[key].is_number() || doc[key].get<double>() <= 0) {
      throw bad(std::string("\"") + key + "\" must be a positive number");
    }
    field = doc[key].get<std::remove_reference_t<decltype(field)>>();
  };
  number("heartbeatSeconds", config.heartbeat_seconds);
  number("sessionIdleSeconds", config.session_idle_seconds);
  number("rttTokenSeconds", config.rtt_token_seconds);
  number("passwordIterations", config.password_iterations);
  number("catalogPageSize", config.catalog_page_size);
  return config;
}

namespace {

// An unset variable and one set to nothing both come back empty, so neither overrides a setting.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

void LoadClientSecrets(const std::string& settingsDir, bool useEnvironment, ServerConfig& config) {
  const std::string bcPath = settingsDir + "/braincloud.json";
  const Json bc = ReadJsonFile(bcPath);
  if (!bc.is_object() || !bc.contains("apps") || !bc["apps"].is_object() || bc["apps"].empty()) {
    throw std::runtime_error(bcPath + ": \"apps\" must name at least one application");
  }
  // The list is replaced, not extended, so a second load leaves no duplicates.
  config.apps.clear();
  for (auto it = bc["apps"].begin(); it != bc["apps"].end(); ++it) {
    const Json& a = it.value();
    if (!a.is_object() || !a.contains("appId") || !a["appId"].is_string() ||
        !a.contains("secretKey") || !a["secretKey"].is_string() ||
        a["secretKey"].get<std::string>().empty()) {
      throw std::runtime_error(bcPath + ": app " + it.key() + " needs appId and secretKey");
    }
    config.apps.push_back(
        {a["appId"].get<std::string>(), it.key(), a["secretKey"].get<std::string>()});
  }
  const std::string gsPath = settingsDir + "/gs.json";
  const Json gs = ReadJsonFile(gsPath);
  if (!gs.is_object() || !gs.contains("secretKey") || !gs["secretKey"].is_string() ||
      gs["secretKey"].get<std::string>().empty()) {
    throw std::runtime_error(gsPath + ": needs a \"secretKey\"");
  }
  config.gs_secret = gs["secretKey"].get<std::string>();
  const std::string iapPath = settingsDir + "/purchases.json";
  if (std::filesystem::exists(iapPath)) {
    const Json iap = ReadJsonFile(iapPath);
    // The null default is not a string, so a missing key and a value of the wrong type fail the
    // same test.
    if (!iap.is_object() || !iap.value("receiptKey", Json()).is_string())
      throw std::runtime_error(iapPath + ": needs a \"receiptKey\" text");
    config.iap_receipt_key = iap["receiptKey"].get<std::string>();
  }

  if (!useEnvironment) return;
  // The same overrides the client applies, so that both sides keep agreeing.
  std::string name = Env("BALOOT_BC_APP");
  // The name comes from the environment first, then from "defaultApp", then "dev". It only picks
  // which application the id and secret below apply to; alone it changes nothing.
  if (name.empty()) name = bc.value("defaultApp", std::string("dev"));
  const std::string id = Env("BALOOT_BC_APP_ID");
  const std::string secret = Env("BALOOT_BC_SECRET");
  if (!id.empty() || !secret.empty()) {
    AppInfo* app = nullptr;
    for (AppInfo& a : config.apps) {
      if (a.name == name) app = &a;
    }
    if (!app) {
      config.apps.push_back({"", name, ""});
      // Taken after push_back, which may move the vector's elements. A name that is new here needs
      // both variables: with only the id set, the secret stays empty and the check below throws.
      app = &config.apps.back();
    }
    if (!id.empty()) app->app_id = id;
    if (!secret.empty()) app->secret = secret;
    if (app->app_id.empty() || app->secret.empty()) {
      throw std::runtime_error("application " + name + " has no id or no secret");
    }
  }
  if (const std::string gsSecret = Env("BALOOT_GS_SECRET"); !gsSecret.empty()) {
    config.gs_secret = gsSecret;
  }
  if (const std::string key = Env("BALOOT_IAP_RECEIPT_KEY"); !key.empty()) {
    config.iap_receipt_key = key;
  }
}

}  // namespace devserver::cloud
