#include "services/braincloud/http_transport.h"

#include <nlohmann/json.hpp>

#include "services/braincloud/request_signing.h"
#include "services/http_client.h"
#include "services/websocket.h"

namespace BrainCloud {

using ojson = nlohmann::ordered_json;

HttpTransport::HttpTransport(std::shared_ptr<services::IHttpClient> http,
                             std::shared_ptr<services::IWebSocketFactory> sockets)
    : http_(std::move(http)), sockets_(std::move(sockets)) {}

void HttpTransport::Configure(const Endpoint& endpoint) {
  endpoint_ = endpoint;
}

std::string HttpTransport::BuildBody(const Packet& p) {
  ojson head;
  head["appId"] = p.appId;
  head["appVersion"] = p.appVersion;
  if (!p.sessionId.empty()) head["sessionId"] = p.sessionId;
  head["packetId"] = p.packetId;
  head["service"] = p.service;
  head["operation"] = p.operation;
  std::string body = head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The data is written as the client made it, so its key order reaches the server.
  body.pop_back();
  body += ",\"data\":";
  body += p.data.empty() ? std::string("{}") : p.data;
  body += "}";
  return body;
}

std::function<void()> HttpTransport::Send(const Packet& packet,
                                          std::function<void(const Reply&)> done) {
  auto request = services::HttpRequest::Post(endpoint_.serverUrl + "/bc/dispatch",
                                             BuildBody(packet), "application/json");
  request.headers.emplace_back("X-Signature",
                               services::SignRequestBody(endpoint_.secretKey, request.body));
  // The client keeps its own time-out on the engine's clock; the transfer's own limit is
  // only a backstop for a client that stopped ticking.
  request.timeoutSeconds = packet.timeoutSeconds + 5;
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

std::shared_ptr<services::IWebSocket> HttpTransport::OpenRealTime(const std::string& url) {
  if (!sockets_ || !(url.starts_with("ws://") || url.starts_with("wss://"))) return nullptr;
  return sockets_->Create(url);
}

}  // namespace BrainCloud
