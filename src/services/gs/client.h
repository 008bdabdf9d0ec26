#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/gs/client_settings.h"
#include "services/gs/request_data.h"
#include "services/gs/response.h"
#include "services/gs/transport.h"

namespace engine {
class Engine;
}

namespace GS {

using ResponseCallback = std::function<void(const Response& response)>;
using MessageCallback = std::function<void(const Message& message)>;
using AuthenticatedCallback = std::function<void(const std::string& userId)>;
using DisconnectedCallback = std::function<void(const std::string& reason)>;

// The app's one client of the older back end, reached through services::Locator: named
// events and the back end's own request kinds over its transport, every answer once on
// the main thread in a later frame (a request without an answer in time answers with
// {"error":"timeout"}), and the script messages of the signed-in user dispatched to
// listeners by kind and extension code.
class Client {
 public:
  Client(engine::Engine& engine, std::shared_ptr<ITransport> transport,
         ClientSettings settings = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // With the settings' server and key.
  void Initialize();
  void Initialize(std::string serverUrl, std::string secretKey);
  bool IsInitialized() const;
  const ClientSettings& Settings() const;
  double DefaultTimeoutSeconds() const;
  void SetDefaultTimeoutSeconds(double seconds);

  // ---- named events, with the default time-out or one of their own
  void Send(const EventRequest& request, ResponseCallback onResponse);
  void Send(const EventRequest& request, int64_t timeoutMillis, ResponseCallback onResponse);

  // ---- the back end's own kinds of request (docs/backend-protocol.md 2.1); an empty
  // script data is left out
  void Authenticate(std::string_view userName, std::string_view password,
                    const RequestData& scriptData, ResponseCallback onResponse);
  void DeviceAuthenticate(std::string_view deviceId, std::string_view deviceOS,
                          ResponseCallback onResponse);
  void ListChallenges(std::string_view shortCode, std::string_view state, int32_t entryCount,
                      int32_t offset, ResponseCallback onResponse);
  void JoinChallenge(std::string_view challengeInstanceId, const RequestData& scriptData,
                     ResponseCallback onResponse);
  void RegisterPush(std::string_view deviceOS, std::string_view pushId,
                    ResponseCallback onResponse);
  void BuyVirtualGoods(std::string_view currencyShortCode, std::string_view shortCode,
                       int32_t quantity, const RequestData& scriptData,
                       ResponseCallback onResponse);
  void GetUploadUrl(const RequestData& uploadData, ResponseCallback onResponse);
  // A request of any type: its fields follow "type" and "requestId" in the body.
  // timeoutMillis 0 or less: the default.
  void SendRequest(std::string_view type, const RequestData& fields, int64_t timeoutMillis,
                   ResponseCallback onResponse);

  // ---- the session
  bool IsAuthenticated() const;
  const std::string& UserId() const;
  // Called with the user's id after each successful authentication, after the listeners
  // already there.
  int AddAuthenticatedListener(AuthenticatedCallback listener);
  // Drops the signed-in state: the session, the user and the message socket.
  void Reset();

  // ---- messages
  // Every script message, or only those whose extension code is exactly `extCode`;
  // listeners run in the order added.
  int AddScriptMessageListener(MessageCallback listener);
  int AddScriptMessageListener(std::string extCode, MessageCallback listener);
  // Messages of another kind ("challengeDrawn", "challengeExpired", "challengeJoined",
  // "uploadComplete", ...).
  int AddMessageListener(std::string type, MessageCallback listener);
  // The message socket lost its connection (it reconnects by itself while signed in).
  int AddDisconnectedListener(DisconnectedCallback listener);
  void RemoveListener(int id);
  bool MessagesConnected() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> _impl;
};

}  // namespace GS
