/*
 * Builds the client's settings in layers: the struct's defaults, then the settings file, then
 * environment variables, each later layer winning over the one before. Load runs these steps and
 * still returns usable settings when the file is missing or refused. Applications are kept in a
 * list searched by name, and SetApp holds one entry per name, which lets the environment change
 * the keys of an application the file already defined.
 */
#include "services/braincloud/client_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/braincloud/settings_files.h"

namespace BrainCloud {

namespace {
constexpr std::string_view kFileName = "braincloud.json";
}

// The result points into apps, so a later SetApp that adds an entry can leave it dangling; copy
// the keys to keep them.
const AppKeys* ClientSettings::App(std::string_view name) const {
  for (const auto& [n, keys] : apps)
    if (n == name) return &keys;
  return nullptr;
}

void ClientSettings::SetApp(std::string name, AppKeys keys) {
  for (auto& [n, k] : apps) {
    if (n == name) {
      k = std::move(keys);
      return;
    }
  }
  apps.emplace_back(std::move(name), std::move(keys));
}

std::optional<ClientSettings> ClientSettings::Parse(std::string_view json, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ClientSettings> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The false argument turns exceptions off: bad text gives a discarded value instead of a throw.
  auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  ClientSettings s;
  // A missing key counts as success and leaves the default in place; only a present key of the
  // wrong type fails.
  auto text = [&](const char* key, std::string& out) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_string()) return false;
    out = doc[key].get<std::string>();
    return true;
  };
  auto number = [&](const char* key, double& out) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_number()) return false;
    out = doc[key].get<double>();
    return true;
  };
  if (!text("serverUrl", s.serverUrl)) return fail("serverUrl is not a text");
  if (!text("defaultApp", s.defaultApp)) return fail("defaultApp is not a text");
  if (!number("timeoutSeconds", s.timeoutSeconds)) return fail("timeoutSeconds is not a number");
  if (!number("heartbeatSeconds", s.heartbeatSeconds))
    return fail("heartbeatSeconds is not a number");
  double maxUpload = static_cast<double>(s.maxUploadBytes);
  if (!number("maxUploadBytes", maxUpload)) return fail("maxUploadBytes is not a number");
  s.maxUploadBytes = static_cast<int64_t>(maxUpload);
  if (doc.contains("apps")) {
    const auto& apps = doc["apps"];
    if (!apps.is_object()) return fail("apps is not an object");
    for (const auto& [name, app] : apps.items()) {
      // The null default makes a missing key fail the same is_string test as a wrong type.
      if (!app.is_object() || !app.value("appId", nlohmann::ordered_json()).is_string() ||
          !app.value("secretKey", nlohmann::ordered_json()).is_string())
        return fail("app " + name + " needs appId and secretKey texts");
      s.SetApp(name, AppKeys{app["appId"].get<std::string>(), app["secretKey"].get<std::string>()});
    }
  }
  return s;
}

void ClientSettings::ApplyEnvironment() {
  // Order decides here: when both server variables are set, BALOOT_BC_SERVER overwrites
  // BALOOT_SERVER.
  if (auto v = services::EnvironmentValue("BALOOT_SERVER"); !v.empty()) serverUrl = v;
  if (auto v = services::EnvironmentValue("BALOOT_BC_SERVER"); !v.empty()) serverUrl = v;
  if (auto v = services::EnvironmentValue("BALOOT_BC_APP"); !v.empty()) defaultApp = v;
  auto id = services::EnvironmentValue("BALOOT_BC_APP_ID");
  auto secret = services::EnvironmentValue("BALOOT_BC_SECRET");
  if (!id.empty() || !secret.empty()) {
    if (defaultApp.empty()) defaultApp = "dev";
    // Starts from the known keys, so setting only BALOOT_BC_APP_ID keeps the secret from the file.
    AppKeys keys = DefaultApp() ? *DefaultApp() : AppKeys{};
    if (!id.empty()) keys.appId = id;
    if (!secret.empty()) keys.secretKey = secret;
    SetApp(defaultApp, std::move(keys));
  }
}

ClientSettings ClientSettings::Load(std::string_view sourceDir) {
  ClientSettings s;
  auto path = services::FindSettingsFile(kFileName, sourceDir);
  std::optional<std::string> text = path ? services::ReadTextFile(*path) : std::nullopt;
  std::string error;
  if (!text) {
    engine::Debug::LogError("BrainCloud: no readable settings file " + std::string(kFileName));
  } else if (auto parsed = Parse(*text, &error)) {
    s = std::move(*parsed);
  } else {
    engine::Debug::LogError("BrainCloud: settings " + *path + ": " + error);
  }
  s.ApplyEnvironment();
  return s;
}

}  // namespace BrainCloud
