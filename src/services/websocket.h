#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

enum class WebSocketState { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };
std::string_view WebSocketStateName(WebSocketState state);

namespace WebSocketCloseCodes {
inline constexpr uint16_t kNormal = 1000;
inline constexpr uint16_t kGoingAway = 1001;
// No close frame came: the connection failed or broke.
inline constexpr uint16_t kAbnormal = 1006;
}  // namespace WebSocketCloseCodes

// The close reason given when the connection breaks while the socket reads, the text
// the room-server code looks for.
inline constexpr std::string_view kWebSocketLostWhileReceiving =
    "An exception has occurred while receiving.";

struct WebSocketCallbacks {
  std::function<void()> onOpen;
  std::function<void(const std::string& message)> onMessage;
  std::function<void(const std::string& error)> onError;
  std::function<void(uint16_t code, const std::string& reason)> onClose;
};

// A text web-socket connection. Callbacks run on the socket's own thread, one at a time,
// never on the caller's: code that touches main-thread state hands work over itself.
// A failed attempt raises onError and then onClose (code 1006); a socket may connect
// again after it closed. Every method may be called from any thread.
class IWebSocket {
 public:
  virtual ~IWebSocket() = default;

  virtual const std::string& url() const = 0;
  virtual WebSocketState ReadyState() const = 0;
  // Set before connecting; changing them while connected is safe but may miss events.
  virtual void SetCallbacks(WebSocketCallbacks callbacks) = 0;

  // Starts connecting and returns; the outcome arrives through the callbacks.
  virtual void Connect() = 0;
  // Connects and waits until the socket is open or the attempt has failed or
  // `timeoutSeconds` passed (which fails the attempt). True when open; at once when
  // already open. The open callback has run by the time it returns true.
  virtual bool ConnectBlocking(double timeoutSeconds) = 0;
  // Queues one text frame; false unless the socket is open.
  virtual bool Send(std::string text) = 0;
  // Starts the closing handshake (or abandons a connection attempt); onClose follows.
  virtual void Close(uint16_t code = WebSocketCloseCodes::kNormal, std::string reason = {}) = 0;
};

struct WebSocketOptions {
  std::vector<std::pair<std::string, std::string>> headers;  // extra handshake headers
  // For Connect (ConnectBlocking has its own); the opening handshake, TLS included.
  double connectTimeoutSeconds = 15;
  // Limit of the closing handshake before the connection is dropped.
  double closeTimeoutSeconds = 5;
};

class IWebSocketFactory {
 public:
  virtual ~IWebSocketFactory() = default;
  // A socket for a ws:// or wss:// URL, not yet connected.
  virtual std::shared_ptr<IWebSocket> Create(std::string url, WebSocketOptions options = {}) = 0;
};

// Web sockets over Boost.Beast, one thread per socket. wss:// verifies the server's
// certificate chain and host name, always.
class BeastWebSocketFactory final : public IWebSocketFactory {
 public:
  struct Options {
    // Trusted certificate authorities instead of the system's (for example a test CA).
    std::string caFile;
    std::string caPath;
  };
  BeastWebSocketFactory();
  explicit BeastWebSocketFactory(Options options);
  // Waits for the threads of the sockets it made that were destroyed from their own
  // callbacks: no socket thread outlives the factory.
  ~BeastWebSocketFactory() override;

  std::shared_ptr<IWebSocket> Create(std::string url, WebSocketOptions options = {}) override;

  // The threads of sockets destroyed from their own callbacks, kept until they end.
  struct RetiredThreads;

 private:
  Options _options;
  std::shared_ptr<RetiredThreads> _retired;
};

}  // namespace services
