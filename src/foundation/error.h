#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/enum_names.h"

enum class ErrorType : int32_t {
  // Detected or numbered by the app itself; Content is a localisation key ("ERR_" + code).
  VantrelError = 0,
  // Reported by an outside service as text; Content is that text.
  OtherError = 1,
  // Reported by the newer back end; Content is "ERR_" + its reason code, or its error JSON.
  BrainCloud = 2,
};
inline constexpr EnumEntry<ErrorType> kErrorTypeNames[] = {
    ENUM_ENTRY(ErrorType, VantrelError),
    ENUM_ENTRY(ErrorType, OtherError),
    ENUM_ENTRY(ErrorType, BrainCloud),
};
constexpr std::span<const EnumEntry<ErrorType>> EnumEntries(ErrorType) {
  return kErrorTypeNames;
}

// The result of a failed request. Requests report std::optional<Error>: empty on success.
class Error {
 public:
  Error(ErrorType type, std::string content) : Type(type), Content(std::move(content)) {}
  Error(ErrorType type, const char* content) : Error(type, std::string(content ? content : "")) {}
  // Content "ERR_" + the code with at least three digits (7 gives ERR_007, 1000 ERR_1000).
  Error(ErrorType type, int32_t code);
  // A failure callback of the newer back end: kind BrainCloud, Content "ERR_" + the
  // reason code unpadded (40206 gives ERR_40206); the failure is logged.
  Error(int32_t status, int32_t reasonCode, std::string_view errorJson);

  // "ERR_" + the code, zero-padded to three digits.
  static std::string CodeKey(int32_t code);

  ErrorType Type;
  std::string Content;
  // A second line of detail, set by the creator after construction; empty when none.
  std::string AdditionalContent;
};
