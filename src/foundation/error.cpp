/*
 * Builds the keys that errors carry as content, from app codes or back-end reason codes.
 */
#include "foundation/error.h"

#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

std::string Error::CodeKey(int32_t code) {
  // The sign stands before the padded digits: -5 gives ERR_-005.
  char digits[16];
  // Widened before taking the absolute value, because that of INT32_MIN doesn't fit in 32 bits.
  std::snprintf(digits, sizeof digits, "%03lld", std::llabs(static_cast<long long>(code)));
  return std::string("ERR_") + (code < 0 ? "-" : "") + digits;
}

Error::Error(ErrorType type, int32_t code) : Type(type), Content(CodeKey(code)) {}

Error::Error(int32_t status, int32_t reasonCode, std::string_view errorJson)
    : Type(ErrorType::BrainCloud), Content("ERR_" + std::to_string(reasonCode)) {
  engine::Debug::LogError("Failed | " + std::to_string(status) + "  " + std::to_string(reasonCode) +
                          "  " + std::string(errorJson));
}
