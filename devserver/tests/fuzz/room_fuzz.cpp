// The room server on any sequence of frames from two sockets: a member that connected with its
// seat's pass code and a stranger that never had one. An input is lines; a line starting with
// "1" is the stranger's frame, "2" lets 1 s pass on the room's clock, "3" closes and reopens
// the member's socket, anything else is the member's frame (its first character dropped).
// "@CODE@" in the member's frames stands for its pass code, "@P@" for its profile id and "@L@"
// for the room's id (those two in the stranger's frames too). The stranger must get only
// refusals, whatever it sends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "room/room_server.h"
#include "room/room_types.h"
#include "room/timer_queue.h"

namespace {

using devserver::room::RoomLink;
using Json = nlohmann::json;

class Link : public RoomLink {
 public:
  void Send(std::string text) override {
    if (!closed) inbox.push_back(std::move(text));
  }
  void Close() override { closed = true; }
  std::deque<std::string> inbox;
  bool closed = false;
};

void Replace(std::string& text, std::string_view mark, const std::string& with) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
}

void CheckOnlyRefusals(Link& stranger) {
  for (const std::string& text : stranger.inbox) {
    const Json m = Json::parse(text, nullptr, false);
    if (!m.is_object() || m.value("event", "") != "OPERATION_REFUSED") {
      std::fprintf(stderr, "a socket without a pass code got: %s\n", text.c_str());
      std::abort();
    }
  }
  stranger.inbox.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  devserver::room::TimerQueue clock(1'800'000'000'000);
  devserver::room::RoomServerOptions options;
  options.seed = 7;
  devserver::room::RoomServer server(clock, options);
  devserver::room::RoomSetup setup;
  setup.id = "room-fuzz";
  setup.settings_json = R"({"roomName":"Fuzz","password":"","playSpeed":5,"gameType":"playNow",)"
                        R"("backgroundIndex":0,"isFreePlay":0,"ownerID":"p0","devOptions":null})";
  setup.seed = 11;
  setup.seats[0].profile_id = "p0";
  setup.seats[1].profile_id = "p1";  // a member who never comes: its seat waits, then a bot
  const auto codes = server.CreateRoom(setup);

  auto member = std::make_shared<Link>();
  auto stranger = std::make_shared<Link>();
  server.OnOpen(member);
  server.OnOpen(stranger);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  int lines = 0;
  while (start <= input.size() && lines++ < 200) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string line(input.substr(start, end - start));
    start = end + 1;
    const char kind = line.empty() ? '0' : line[0];
    if (!line.empty()) line.erase(0, 1);
    Replace(line, "@P@", "p0");
    Replace(line, "@L@", setup.id);
    if (kind == '1') {
      // Pass codes are never guessable; a line that spells one out is not the stranger's.
      bool knows = false;
      for (const auto& code : codes)
        knows = knows || (!code.empty() && line.find(code) != line.npos);
      if (!knows) server.OnMessage(stranger, line);
    } else if (kind == '2') {
      clock.AdvanceTo(clock.Now() + 1000);
    } else if (kind == '3') {
      server.OnClose(member.get());
      member = std::make_shared<Link>();
      server.OnOpen(member);
    } else {
      Replace(line, "@CODE@", codes[0]);
      server.OnMessage(member, line);
    }
    member->inbox.clear();
    CheckOnlyRefusals(*stranger);
  }
  // Let the room run its timers for a while (bounded).
  for (int i = 0; i < 500; ++i) {
    const auto due = clock.NextDue();
    if (!due || *due > clock.Now() + 120'000) break;
    clock.AdvanceTo(*due);
    member->inbox.clear();
    CheckOnlyRefusals(*stranger);
  }
  server.OnClose(member.get());
  server.OnClose(stranger.get());
  return 0;
}
