/*
 * Builds the client's settings from a JSON file and the environment. Load finds and reads the
 * file, passes its text to Parse, and applies the environment last, so a variable that is set
 * beats the file. When the file is missing or rejected, an error is logged and the struct's
 * defaults take its place.
 */
#include "services/gs/client_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/braincloud/settings_files.h"

namespace GS {

namespace {
constexpr std::string_view kFileName = "gs.json";
}

std::optional<ClientSettings> ClientSettings::Parse(std::string_view json, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ClientSettings> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions off, bad JSON comes back as a discarded value, which the next test turns into
  // a failure.
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  ClientSettings s;
  for (auto [key, out] :
       {std::pair{"serverUrl", &s.serverUrl}, std::pair{"secretKey", &s.secretKey}}) {
    // A missing key keeps its default, while one of the wrong type rejects the whole text.
    if (!doc.contains(key)) continue;
    if (!doc[key].is_string()) return fail(std::string(key) + " is not a text");
    *out = doc[key].get<std::string>();
  }
  // For example, {"timeoutSeconds": 20} gives 20 and leaves reconnectSeconds at 2, but
  // {"timeoutSeconds": "20"} fails.
  for (auto [key, out] : {std::pair{"timeoutSeconds", &s.timeoutSeconds},
                          std::pair{"reconnectSeconds", &s.reconnectSeconds}}) {
    if (!doc.contains(key)) continue;
    if (!doc[key].is_number()) return fail(std::string(key) + " is not a number");
    *out = doc[key].get<double>();
  }
  return s;
}

void ClientSettings::ApplyEnvironment() {
  if (auto v = services::EnvironmentValue("BALOOT_SERVER"); !v.empty()) serverUrl = v;
  // Read after BALOOT_SERVER, so it wins when both are set; an empty value changes nothing.
  if (auto v = services::EnvironmentValue("BALOOT_GS_SERVER"); !v.empty()) serverUrl = v;
  if (auto v = services::EnvironmentValue("BALOOT_GS_SECRET"); !v.empty()) secretKey = v;
}

ClientSettings ClientSettings::Load(std::string_view sourceDir) {
  ClientSettings s;
  auto path = services::FindSettingsFile(kFileName, sourceDir);
  auto text = path ? services::ReadTextFile(*path) : std::nullopt;
  std::string error;
  if (!text) {
    engine::Debug::LogError("GS: no readable settings file " + std::string(kFileName));
  } else if (auto parsed = Parse(*text, &error)) {
    s = std::move(*parsed);
  } else {
    engine::Debug::LogError("GS: settings " + *path + ": " + error);
  }
  s.ApplyEnvironment();
  return s;
}

}  // namespace GS
