/*
 * Builds the server's parts, opens its listeners and runs them all on one event loop. The
 * constructor creates the back end, registers the scripts and then builds the room, lobby and
 * voice services, which hold on to each other. Start gives the loop a thread of its own, while
 * RunUntilSignal runs it on the caller's; both listen first, so the ports are known before the
 * loop handles anything. The running_ flag tells Stop and Call whether there is a loop to deal
 * with.
 */
#include "server/dev_server.h"

#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>

#include "http/event_loop_impl.h"
#include "scripts/account_scripts.h"
#include "scripts/ads_scripts.h"
#include "scripts/cups_scripts.h"
#include "scripts/gift_scripts.h"
#include "scripts/leagues_scripts.h"
#include "scripts/main_scripts.h"
#include "scripts/purchase_scripts.h"
#include "scripts/quests_scripts.h"
#include "scripts/reward_scripts.h"
#include "scripts/shop_scripts.h"
#include "scripts/signin_scripts.h"
#include "scripts/testing_scripts.h"
#include "scripts/vip_scripts.h"

namespace devserver::server {

// The order matters: the back end needs the loop and the options, the lobbies need the rooms, and
// the voice service needs all of these. Members are destroyed in the reverse of their declaration,
// so each goes before what it refers to.
DevServer::DevServer(DevServerOptions options)
    : options_(std::move(options)),
      server_(loop_),
      backend_(std::make_unique<cloud::Backend>(loop_, options_.backend)) {
  cloud::RegisterStandardServices(*backend_);
  scripts::RegisterMainScripts(*backend_);
  scripts::RegisterSignInScripts(*backend_);
  scripts::RegisterAccountScripts(*backend_);
  scripts::RegisterAdsScripts(*backend_);
  scripts::RegisterVipScripts(*backend_);
  scripts::RegisterQuestsScripts(*backend_);
  scripts::RegisterRewardScripts(*backend_, options_.rooms.rooms.seed);
  scripts::RegisterShopScripts(*backend_);
  scripts::RegisterGiftScripts(*backend_);
  scripts::RegisterPurchaseScripts(*backend_);
  scripts::RegisterCupsScripts(*backend_);
  scripts::RegisterLeaguesScripts(*backend_);
  if (backend_->testing()) scripts::RegisterTestingScripts(*backend_);
  // Later features register their services, scripts and sockets here.
  if (!options_.rooms.rooms.log) options_.rooms.rooms.log = options_.backend.log;
  rooms_ = std::make_unique<room::RoomService>(loop_, options_.rooms);
  lobbies_ = std::make_unique<lobby::LobbyService>(*backend_, *rooms_, options_.lobbies);
  olderGames_ = std::make_unique<lobby::OlderGames>(
      *backend_, *rooms_, loop_, options_.rooms.rooms.timings, options_.rooms.rooms.seed);
  voice_ =
      std::make_unique<voice::VoiceService>(*backend_, *rooms_, *lobbies_, server_, options_.voice);
  backend_->Attach(server_);
}

DevServer::~DevServer() {
  Stop();
}

uint16_t DevServer::Listen() {
  port_ = server_.Listen(options_.address, options_.port);
  rooms_->Listen();
  return port_;
}

uint16_t DevServer::Start() {
  // A second call while running opens nothing and gives the port bound the first time.
  if (running_) return port_;
  Listen();
  running_ = true;
  loop_.Start();
  return port_;
}

void DevServer::RunUntilSignal() {
  Listen();
  running_ = true;
  boost::asio::signal_set signals(loop_.impl().io, SIGINT, SIGTERM);
  signals.async_wait([this](const boost::system::error_code& ec, int) {
    // An error here means the wait was cancelled, not that a signal came.
    if (ec) return;
    backend_->Log("stopping");
    server_.Close();
    rooms_->Close();
    // Stopping is queued behind this handler, after both listeners have been told to close.
    loop_.Post([this] { loop_.Stop(); });
  });
  std::printf("room server listening on %s:%u\n", rooms_->address().c_str(),
              static_cast<unsigned>(rooms_->port()));
  std::printf("devserver listening on %s:%u\n", options_.address.c_str(),
              static_cast<unsigned>(port_));
  // Run blocks from here on, and output to a pipe is buffered, so without the flush a program
  // waiting to read the ports would not see them.
  std::fflush(stdout);
  loop_.Run();
  running_ = false;
}

void DevServer::Stop() {
  if (!running_) return;
  // Another thread waits until the loop has reached a task posted after the two closes. The loop's
  // own thread must skip this, as it would wait for a task only it can run. The promise lives on
  // this stack, which the wait keeps valid.
  if (!loop_.InLoopThread()) {
    std::promise<void> closed;
    server_.Close();
    rooms_->Close();
    loop_.Post([&closed] { closed.set_value(); });
    closed.get_future().wait();
  }
  loop_.Stop();
  running_ = false;
}

}  // namespace devserver::server
