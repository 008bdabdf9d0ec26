/*
 * Sorts an answer's errors object into at most one Error, and pairs key and value lists into
 * request data. The response overload only extracts the object; the pointer overload does the
 * classifying.
 */
#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "services/gs/request_data.h"
#include "services/gs/response.h"

namespace {
// The error key of the client's own time-out, and of any error the server gives no key for.
constexpr const char* kTimeoutKey = "ERR_146";
constexpr const char* kGeneralKey = "ERR_000";
}  // namespace

std::optional<Error> JSONDataFetcher::GetErrorMsgCode(const GSData* error) {
  if (!error) return std::nullopt;
  // Tested first, so an object that also holds "error": "timeout" still gives VantrelError.
  if (error->ContainsKey("VANTREL_ERROR")) {
    auto own = error->GetBCGSData("VANTREL_ERROR");
    // A null inner object and a missing code both leave this empty and end in the general key.
    auto code = own ? own->GetInt("code") : std::nullopt;
    if (code) return Error(ErrorType::VantrelError, *code);
    engine::Debug::LogWarning("A server error without a code: " + error->JSON());
    return Error(ErrorType::VantrelError, kGeneralKey);
  }
  const std::string json = error->JSON();
  engine::Debug::LogWarning("The older back end answered with errors: " + json);
  // The match is exact: "Timeout" gives ERR_000.
  const bool timedOut = error->GetString("error").value_or("") == "timeout";
  return Error(ErrorType::OtherError, timedOut ? kTimeoutKey : kGeneralKey);
}

std::optional<Error> JSONDataFetcher::GetErrorMsgCode(const GS::Response& response) {
  auto errors = GS::Errors(response);
  return GetErrorMsgCode(errors.get());
}

GS::RequestData JSONDataFetcher::CreateRequestData(const std::vector<std::string>& keys,
                                                   const std::vector<GSRequestValue>& values) {
  GS::RequestData data;
  if (keys.size() != values.size())
    engine::Debug::LogError("CreateRequestData: " + std::to_string(keys.size()) + " keys and " +
                            std::to_string(values.size()) + " values");
  // With 3 keys and 2 values n is 2, so neither list is indexed past its end.
  const size_t n = std::min(keys.size(), values.size());
  // The visitor passes Set the held type itself, so an int32_t 7 arrives as a number, not text.
  for (size_t i = 0; i < n; ++i)
    std::visit([&](const auto& v) { data.Set(keys[i], v); }, values[i]);
  return data;
}
