/*
 * Sends requests as signed JSON posts and opens the message socket, both on the same endpoint's
 * server address and with the session in an X-Session header.
 */
#include "services/gs/http_transport.h"

#include "services/braincloud/request_signing.h"
#include "services/websocket.h"

namespace GS {

std::function<void()> HttpTransport::Send(const Packet& packet,
                                          std::function<void(const Reply&)> done) {
  std::vector<std::pair<std::string, std::string>> headers;
  // Before authentication the session is empty and the header is left out.
  if (!packet.session.empty()) headers.emplace_back("X-Session", packet.session);
  return services::PostSignedJson(*_http, _endpoint.serverUrl + "/gs/request", packet.body,
                                  _endpoint.secretKey, std::move(headers), packet.timeoutSeconds,
                                  std::move(done));
}

std::string HttpTransport::MessagesUrl(const std::string& serverUrl) {
  if (serverUrl.starts_with("http://")) return "ws://" + serverUrl.substr(7) + "/gs/socket";
  if (serverUrl.starts_with("https://")) return "wss://" + serverUrl.substr(8) + "/gs/socket";
  return {};
}

std::shared_ptr<services::IWebSocket> HttpTransport::OpenMessages(const std::string& session) {
  std::string url = MessagesUrl(_endpoint.serverUrl);
  // Without a socket factory, or with an address of another scheme, there is no socket to open and
  // the caller gets null.
  if (!_sockets || url.empty()) return nullptr;
  services::WebSocketOptions options;
  options.headers.emplace_back("X-Session", session);
  return _sockets->Create(std::move(url), std::move(options));
}

}  // namespace GS
