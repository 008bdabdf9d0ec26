#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The client settings file `name` (for example "braincloud.json"): in $BALOOT_SETTINGS_DIR
// when that is set, else in settings/ of the first data folder that holds it (the folders
// of DataRootCandidates). Empty when there is none.
std::optional<std::string> FindSettingsFile(std::string_view name, std::string_view sourceDir = {});

// An environment variable's value; empty when it is unset or empty.
std::string EnvironmentValue(const char* name);

// Reads a whole file; empty when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace services
