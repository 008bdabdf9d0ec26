#include "services/gs/http_transport.h"

#include "services/braincloud/request_signing.h"
#include "services/http_client.h"
#include "services/websocket.h"

namespace GS {

HttpTransport::HttpTransport(std::shared_ptr<services::IHttpClient> http,
                             std::shared_ptr<services::IWebSocketFactory> sockets)
    : http_(std::move(http)), sockets_(std::move(sockets)) {}

void HttpTransport::Configure(const Endpoint& endpoint) {
  endpoint_ = endpoint;
}

std::function<void()> HttpTransport::Send(const Packet& packet,
                                          std::function<void(const Reply&)> done) {
  auto request = services::HttpRequest::Post(endpoint_.serverUrl + "/gs/request", packet.body,
                                             "application/json");
  request.headers.emplace_back("X-Signature",
                               services::SignRequestBody(endpoint_.secretKey, request.body));
  if (!packet.session.empty()) request.headers.emplace_back("X-Session", packet.session);
  request.timeoutSeconds = packet.timeoutSeconds + 5;  // the client keeps the real limit
  auto cancelled = std::make_shared<bool>(false);
  services::HttpCallbacks callbacks;
  callbacks.onComplete = [done = std::move(done), cancelled](const services::HttpResponse& r) {
    if (*cancelled || !done) return;
    Reply reply;
    reply.answered = r.status > 0;
    reply.httpStatus = r.status;
    reply.body = r.body;
    if (!reply.answered) reply.transportError = r.webError.empty() ? r.ErrorText() : r.webError;
    done(reply);
  };
  auto op = http_->Send(std::move(request), std::move(callbacks));
  return [op, cancelled] {
    *cancelled = true;
    op->Cancel();
  };
}

std::string HttpTransport::MessagesUrl(const std::string& serverUrl) {
  if (serverUrl.starts_with("http://")) return "ws://" + serverUrl.substr(7) + "/gs/socket";
  if (serverUrl.starts_with("https://")) return "wss://" + serverUrl.substr(8) + "/gs/socket";
  return {};
}

std::shared_ptr<services::IWebSocket> HttpTransport::OpenMessages(const std::string& session) {
  std::string url = MessagesUrl(endpoint_.serverUrl);
  if (!sockets_ || url.empty()) return nullptr;
  services::WebSocketOptions options;
  options.headers.emplace_back("X-Session", session);
  return sockets_->Create(std::move(url), std::move(options));
}

}  // namespace GS
