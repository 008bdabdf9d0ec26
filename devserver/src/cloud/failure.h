#pragma once

#include <stdexcept>
#include <string>

namespace devserver::cloud {

// Reason codes the server answers with. The sign-in codes are the ones the client acts on;
// the others are this server's own.
namespace reason {
inline constexpr int kBadSignature = 40001;     // unknown application or signature mismatch
inline constexpr int kMalformed = 40002;        // not JSON, or a required field missing or wrong
inline constexpr int kProfileMismatch = 40206;  // stored profile id is not the anonymous id's
inline constexpr int kAccountNotFound = 40208;  // no account for the identity, creation off
inline constexpr int kNoSession = 40304;        // missing, unknown, expired or logged-out session
inline constexpr int kWrongPassword = 40307;    // wrong password, or the identity is in use
inline constexpr int kAppDisabled = 40322;
inline constexpr int kMaintenance = 40330;
inline constexpr int kAccessDenied = 40340;      // the caller may not read or change this
inline constexpr int kVersionMismatch = 40341;   // an update named an older version
inline constexpr int kNotFound = 40404;          // no such entity, item, event
inline constexpr int kUnknownOperation = 40405;  // no such service, operation or script
inline constexpr int kInsufficientFunds = 40450;
inline constexpr int kNotOwned = 40451;  // equip or use of a good the user lacks
inline constexpr int kNotConsumable = 40452;
inline constexpr int kScriptFailed = 40600;  // a cloud script threw something unexpected
}  // namespace reason

// Thrown by handlers to refuse a request; becomes the failure answer
// {"status": status, "reason_code": reasonCode, "status_message": message}.
class Failure : public std::runtime_error {
 public:
  Failure(int status, int reasonCode, const std::string& message)
      : std::runtime_error(message), status(status), reason_code(reasonCode) {}
  int status;
  int reason_code;
};

inline Failure Malformed(const std::string& what) {
  return Failure(400, reason::kMalformed, what);
}
inline Failure NotFound(const std::string& what) {
  return Failure(404, reason::kNotFound, what);
}
inline Failure AccessDenied(const std::string& what) {
  return Failure(403, reason::kAccessDenied, what);
}

}  // namespace devserver::cloud
