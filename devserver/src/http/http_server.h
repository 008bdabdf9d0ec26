#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/event_loop.h"

namespace devserver::http {

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // as sent, query included
  std::string path;    // the target without its query, percent-decoded
  std::map<std::string, std::string> query;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  // The address the client reached, as "host:port" (the Host header when sent).
  std::string host;
  // The client's IP address, as text.
  std::string peer;

  // A header by name, compared without regard to case; empty when absent.
  std::string Header(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  static Response Json(std::string body, int status = 200);
  static Response Text(std::string body, int status = 200);
};

// What a web-socket handler is given to talk back. Send and Close may be called from any
// thread; after the connection has closed they do nothing.
class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
};

// One handler object per accepted web socket; its calls run on the event loop.
class WebSocketHandler {
 public:
  virtual ~WebSocketHandler() = default;
  virtual void OnOpen(std::shared_ptr<WebSocketConnection> connection) = 0;
  virtual void OnMessage(const std::string& text) = 0;
  // Called once, whoever closed the connection.
  virtual void OnClose() {}
};

using HttpHandler = std::function<Response(const Request&)>;
// Returns the handler for an upgrade request, or nothing to refuse it (403).
using WebSocketFactory = std::function<std::shared_ptr<WebSocketHandler>(const Request&)>;

// An HTTP/1.1 and web-socket server on the event loop. Routes are exact paths or path
// prefixes; everything else is answered 404. Request bodies above the limit are refused.
class HttpServer {
 public:
  explicit HttpServer(EventLoop& loop);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Set up routes before Listen.
  void Route(std::string method, std::string path, HttpHandler handler);
  void RoutePrefix(std::string method, std::string prefix, HttpHandler handler);
  void RouteWebSocket(std::string path, WebSocketFactory factory);

  // Binds and starts accepting; port 0 picks a free port. Returns the bound port. Throws
  // std::runtime_error when the address cannot be bound.
  uint16_t Listen(const std::string& address, uint16_t port);
  uint16_t port() const;
  // Stops accepting and closes every open connection; runs on the loop.
  void Close();

  size_t max_body_bytes = 4 * 1024 * 1024;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// Splits "a=1&b=x%20y" into its decoded pairs.
std::map<std::string, std::string> ParseQuery(std::string_view query);
std::string PercentDecode(std::string_view text);

}  // namespace devserver::http
