#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace BrainCloud {

// Every call answers once, on the main thread, in a frame after the call: the success
// callback with the whole answer as JSON text ({"status":200,"data":{...}}), or the
// failure callback with the status, the reason code and the whole error answer as JSON
// text. Either may be empty.
using SuccessCallback = std::function<void(const std::string& jsonResponse)>;
using FailureCallback =
    std::function<void(int status, int reasonCode, const std::string& jsonError)>;

// The status of failures the client reports itself.
inline constexpr int kClientStatus = 900;

namespace ReasonCodes {
// The client's own: no answer in time or no connection; anything else on the client side.
inline constexpr int kClientNetworkTimeout = 90001;
inline constexpr int kClientFailure = 90000;
// The server's, as the sign-in and lobby code test them.
inline constexpr int kBadSignature = 40001;
inline constexpr int kProfileMismatch = 40206;
inline constexpr int kAccountNotFound = 40208;
inline constexpr int kNoSession = 40304;
inline constexpr int kWrongCredentials = 40307;
inline constexpr int kAppDisabled = 40322;
inline constexpr int kUnderMaintenance = 40330;
inline constexpr int kFileTooLarge = 40429;
inline constexpr int kNoRealTimeConnection = 40601;
// Password recovery: the reset code is wrong, used or expired; codes asked for too often.
inline constexpr int kInvalidResetToken = 40215;
inline constexpr int kTooManyRequests = 40335;
}  // namespace ReasonCodes

// A JSON argument of a call: either text as written (its key order is kept on the wire,
// as the cloud-script argument writer produces it) or a JSON value.
class JsonText {
 public:
  JsonText() : _text("{}") {}
  JsonText(const char* text) : _text(text ? text : "") {}
  JsonText(std::string text) : _text(std::move(text)) {}
  JsonText(std::string_view text) : _text(text) {}
  JsonText(const nlohmann::json& value);
  JsonText(const nlohmann::ordered_json& value);

  const std::string& text() const { return _text; }

 private:
  std::string _text;
};

}  // namespace BrainCloud
