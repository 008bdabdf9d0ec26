#pragma once

#include <string>

#include "data/bcgs_data.h"
#include "services/json.h"

namespace Utilities::Json {

// Writes the JSON arguments of the newer back end's cloud scripts: compact, keys in the
// order they were added, text as UTF-8.
class BCJsonSerilaizer {
 public:
  static std::string Serialize(const BCGSMap& jsonScriptData);
};

}  // namespace Utilities::Json
