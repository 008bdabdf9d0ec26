#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// Lowercase hex HMAC-SHA256 of `body`, keyed with the UTF-8 bytes of `secretKey`: the
// signature both back ends expect in X-Signature.
std::string SignRequestBody(std::string_view secretKey, std::string_view body);

// A random version-4 UUID in text form, from the system's secure random source. Used for
// identifiers that act as credentials (the anonymous sign-in id).
std::string MakeSecureUuid();

class IHttpClient;

// What came back from a back end: an answer (any HTTP status, with its body) or none.
struct BackendReply {
  bool answered = false;
  int64_t httpStatus = 0;
  std::string body;
  std::string transportError;  // why there was no answer
};

// POSTs a JSON body signed with the application's secret. The callers keep their own
// time-out on the engine's clock, so the transfer's limit (`timeoutSeconds` + 5) is only a
// backstop. `done` runs on the main thread in a later frame unless the returned function
// cancelled the request first.
std::function<void()> PostSignedJson(IHttpClient& http, std::string url, std::string body,
                                     std::string_view secretKey,
                                     std::vector<std::pair<std::string, std::string>> headers,
                                     double timeoutSeconds,
                                     std::function<void(const BackendReply&)> done);

}  // namespace services
