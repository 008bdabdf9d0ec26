/*
 * Sends each packet as one signed JSON POST and opens web sockets for the real-time channel;
 * BuildBody makes the exact text that Send passes on for signing.
 */
#include "services/braincloud/http_transport.h"

#include <nlohmann/json.hpp>

#include "services/braincloud/request_signing.h"
#include "services/cloud/backend_common.h"
#include "services/websocket.h"

namespace BrainCloud {

using ojson = nlohmann::ordered_json;

std::string HttpTransport::BuildBody(const Packet& p) {
  ojson head;
  head["appId"] = p.appId;
  head["appVersion"] = p.appVersion;
  if (!p.sessionId.empty()) head["sessionId"] = p.sessionId;
  head["packetId"] = p.packetId;
  head["service"] = p.service;
  head["operation"] = p.operation;
  std::string body = services::backend_common::Dump(head);
  // The data is written as the client made it, so its key order reaches the server.
  body.pop_back();
  // The cut brace lets the data join the same object: {"operation":"RUN"} becomes
  // {"operation":"RUN","data":{}}. The head is never empty, so the leading comma is valid.
  body += ",\"data\":";
  body += p.data.empty() ? std::string("{}") : p.data;
  body += "}";
  return body;
}

std::function<void()> HttpTransport::Send(const Packet& packet,
                                          std::function<void(const Reply&)> done) {
  return services::PostSignedJson(*_http, _endpoint.serverUrl + "/bc/dispatch", BuildBody(packet),
                                  _endpoint.secretKey, {}, packet.timeoutSeconds, std::move(done));
}

std::shared_ptr<services::IWebSocket> HttpTransport::OpenRealTime(const std::string& url) {
  if (!_sockets || !(url.starts_with("ws://") || url.starts_with("wss://"))) return nullptr;
  return _sockets->Create(url);
}

}  // namespace BrainCloud
