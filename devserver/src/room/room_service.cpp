#include "room/room_service.h"

#include <chrono>

namespace devserver::room {
namespace {

// How often the rooms' time catches up with the system clock. Turn timers are in seconds;
// a few tens of milliseconds late is nothing.
constexpr double kTickSeconds = 0.02;

}  // namespace

int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One client socket: the link the rooms send through, fed by the listener.
class RoomService::Socket : public http::WebSocketHandler,
                            public RoomLink,
                            public std::enable_shared_from_this<RoomService::Socket> {
 public:
  Socket(RoomService& service, std::string address)
      : service_(service), alive_(service.alive_), address_(std::move(address)) {
    ++service_.sockets_by_address_[address_];
  }
  ~Socket() override {
    if (*alive_) service_.Release(address_);
  }

  void OnOpen(std::shared_ptr<http::WebSocketConnection> connection) override {
    connection_ = connection;  // not owned: the connection owns this handler
    if (!*alive_) return;
    service_.rooms_->OnOpen(shared_from_this());
  }
  void OnMessage(const std::string& text) override {
    if (!*alive_) return;
    service_.rooms_->OnMessage(shared_from_this(), text);
    if (service_.options_.manual_clock) service_.clock_.RunDue();
  }
  void OnClose() override {
    if (!*alive_) return;
    service_.rooms_->OnClose(this);
  }

  void Send(std::string text) override {
    if (auto c = connection_.lock()) c->Send(std::move(text));
  }
  void Close() override {
    if (auto c = connection_.lock()) c->Close();
  }

 private:
  RoomService& service_;
  std::shared_ptr<bool> alive_;
  std::string address_;
  std::weak_ptr<http::WebSocketConnection> connection_;
};

RoomService::RoomService(http::EventLoop& loop, RoomServiceOptions options)
    : loop_(loop),
      options_(std::move(options)),
      clock_(options_.manual_clock && options_.start_ms != 0 ? options_.start_ms : SystemNowMs()),
      rooms_(std::make_unique<RoomServer>(clock_, options_.rooms)),
      server_(loop),
      alive_(std::make_shared<bool>(true)) {
  server_.RouteWebSocket(
      "/", [this](const http::Request& r) -> std::shared_ptr<http::WebSocketHandler> {
        const auto held = sockets_by_address_.find(r.peer);
        if (held != sockets_by_address_.end() && held->second >= options_.max_sockets_per_address) {
          if (options_.rooms.log)
            options_.rooms.log("refused a socket: its address holds too many");
          return nullptr;
        }
        return std::make_shared<Socket>(*this, r.peer);
      });
}

void RoomService::Release(const std::string& address) {
  const auto it = sockets_by_address_.find(address);
  if (it != sockets_by_address_.end() && --it->second <= 0) sockets_by_address_.erase(it);
}

RoomService::~RoomService() {
  // The loop has stopped by now, or runs nothing of this service once alive_ is false.
  *alive_ = false;
  ticking_ = false;
}

uint16_t RoomService::Listen() {
  port_ = server_.Listen(options_.address, options_.port);
  if (!options_.manual_clock) {
    ticking_ = true;
    tick_ = loop_.Schedule(kTickSeconds, [this, alive = alive_] {
      if (*alive) Tick();
    });
  }
  return port_;
}

void RoomService::Tick() {
  tick_ = 0;
  if (!ticking_) return;
  clock_.AdvanceTo(SystemNowMs());
  tick_ = loop_.Schedule(kTickSeconds, [this, alive = alive_] {
    if (*alive) Tick();
  });
}

void RoomService::Close() {
  ticking_ = false;  // the next tick stops the ticking
  server_.Close();
}

void RoomService::Advance(int64_t ms) {
  clock_.AdvanceBy(ms);
}

}  // namespace devserver::room
