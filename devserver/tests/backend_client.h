#pragma once

// A small HTTP and web-socket client for the server's tests, with bounded waits.

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devtest {

using Json = nlohmann::ordered_json;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr std::chrono::seconds kWait{10};

struct HttpResult {
  int status = 0;  // 0 when no answer came
  std::string body;
  std::string error;
};

HttpResult HttpCall(uint16_t port, const std::string& method, const std::string& target,
                    const std::string& body = {}, const Headers& headers = {});

class WsClient {
 public:
  WsClient();
  ~WsClient();
  // Opens ws://127.0.0.1:port/path; false when the handshake is refused.
  bool Connect(uint16_t port, const std::string& path, const Headers& headers = {});
  bool Send(const std::string& text);
  bool SendJson(const Json& message) { return Send(message.dump()); }
  // The next text message, or nothing when none came in time or the socket closed.
  std::optional<std::string> Receive(std::chrono::milliseconds timeout = kWait);
  std::optional<Json> ReceiveJson(std::chrono::milliseconds timeout = kWait);
  // Waits until the server closes the socket; true when it did in time.
  bool WaitClosed(std::chrono::milliseconds timeout = kWait);
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A client of the newer back end's dispatcher: signs each request with the application's
// secret and carries the session of the last successful sign-in.
class BcClient {
 public:
  BcClient(uint16_t port, std::string appId, std::string secret)
      : port_(port), app_id_(std::move(appId)), secret_(std::move(secret)) {}

  // The whole answer: {"status": 200, "data": ...} or the failure with "reason_code".
  Json Call(const std::string& service, const std::string& operation,
            const Json& data = Json::object());
  // Signs in; on success keeps the session and returns the answer's data.
  Json Authenticate(const Json& data);
  Json Anonymous(const std::string& anonymousId, const std::string& profileId = {},
                 bool force_create = true);
  Json Email(const std::string& email, const std::string& password, bool forceCreate);
  Json RunScript(const std::string& path, const Json& args = Json::object());

  // The raw request, for tests of signatures and malformed bodies.
  HttpResult Post(const std::string& body, const std::string& signature);
  std::string Sign(const std::string& body) const;

  std::string session_id;
  std::string profile_id;
  uint16_t port() const { return port_; }

 private:
  uint16_t port_;
  std::string app_id_;
  std::string secret_;
};

int ReasonOf(const Json& answer);

}  // namespace devtest
