/*
 * Opens rooms, ties sockets to their seats and carries each socket's operations to the right room.
 * CreateRoom hands out one code per member seat; a CONNECT frame with such a code binds the socket
 * in links_, and later frames reach Room::Operation through that binding. Rooms answer through the
 * private RoomHost methods, which drop codes and bindings, pass results to the owner's callbacks
 * and leave the room's removal to a timer. Codes and bindings hold a room id rather than a
 * pointer, so the room is looked up again on each use.
 */
#include "room/room_server.h"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "http/log_text.h"
#include "rules/rng.h"

namespace devserver::room {

RoomServer::RoomServer(TimerQueue& clock, RoomServerOptions options)
    : clock_(clock), options_(std::move(options)) {}

RoomServer::~RoomServer() {
  // The clock is the caller's and can outlive this server, while these callbacks capture this, so
  // they must not stay queued.
  for (const auto& [token, id] : pending_closes_) clock_.Cancel(id);
  for (const auto& [link, id] : unconnected_) clock_.Cancel(id);
  // Rooms cancel their own timers as they go.
  rooms_.clear();
}

std::string RoomServer::NewPassCode() {
  // Letters and digits only: the client writes the code into its JSON without escaping.
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string code;
  // A code is the key of pass_codes_, so a repeated one would overwrite another seat's binding;
  // draw again until it is unused.
  do {
    code.clear();
    for (int i = 0; i < 24; ++i) code.push_back(kAlphabet[pick(device)]);
  } while (pass_codes_.count(code) != 0);
  return code;
}

std::array<std::string, 4> RoomServer::CreateRoom(const RoomSetup& setup) {
  if (setup.id.empty()) throw std::invalid_argument("a room needs an id");
  if (rooms_.count(setup.id) != 0) throw std::invalid_argument("room " + setup.id + " exists");
  // Counted for rooms that bring their own seed too: after two such rooms, the third still derives
  // its seed from 3. A rejected setup is not counted.
  ++rooms_opened_;
  uint64_t seed = 0;
  if (setup.seed) {
    seed = *setup.seed;
  } else if (options_.seed) {
    // Unsigned arithmetic wraps on overflow, so any seed and room count give a defined result.
    rules::Rng rng(*options_.seed + rooms_opened_ * 0x9E3779B97F4A7C15ull);
    seed = rng.Next();
  } else {
    std::random_device device;
    seed = (uint64_t{device()} << 32) ^ device();
  }
  std::array<std::string, 4> codes;
  for (int s = 0; s < 4; ++s) {
    // A computer seat keeps an empty code, which Connect refuses.
    if (setup.seats[s].profile_id.empty()) continue;
    codes[s] = NewPassCode();
    pass_codes_[codes[s]] = Binding{setup.id, s};
  }
  RoomHost& host = *this;
  auto room = std::make_unique<Room>(host, setup, seed, options_.timings);
  rooms_[setup.id] = std::move(room);
  Log("room " + setup.id + " opened");
  return codes;
}

bool RoomServer::CloseRoom(const std::string& id) {
  const auto it = rooms_.find(id);
  if (it == rooms_.end()) return false;
  // Codes and bindings go together with the room, so a code still in pass_codes_ names an existing
  // room; Connect relies on this.
  std::erase_if(pass_codes_, [&](const auto& entry) { return entry.second.room_id == id; });
  std::erase_if(links_, [&](const auto& entry) { return entry.second.second.room_id == id; });
  rooms_.erase(it);
  Log("room " + id + " closed");
  return true;
}

const Room* RoomServer::FindRoom(const std::string& id) const {
  const auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : it->second.get();
}

// Only answers; the socket stays open unless the caller closes it, as Connect does.
void RoomServer::Refuse(RoomLink& link, std::string_view op, std::string_view reason) {
  const Json m = {
      {"event", "OPERATION_REFUSED"}, {"op", op}, {"reason", reason}, {"date", clock_.Now()}};
  link.Send(m.dump());
}

void RoomServer::OnOpen(const std::shared_ptr<RoomLink>& link) {
  const RoomLink* key = link.get();
  // The timer holds a weak pointer so that waiting does not keep a closed socket alive; the raw
  // pointer serves only as a map key.
  std::weak_ptr<RoomLink> weak = link;
  if (const auto old = unconnected_.find(key); old != unconnected_.end()) {
    clock_.Cancel(old->second);
  }
  unconnected_[key] = clock_.After(options_.connect_grace_ms, [this, key, weak] {
    unconnected_.erase(key);
    if (links_.count(key) != 0) return;
    Log("a socket sent no CONNECT in time");
    if (auto l = weak.lock()) l->Close();
  });
}

void RoomServer::OnMessage(const std::shared_ptr<RoomLink>& link, std::string_view text) {
  // With exceptions off, malformed text parses to a discarded value, which the is_object check
  // below refuses.
  const Json envelope = Json::parse(text, nullptr, false);
  auto text_of = [&](const char* key) -> std::optional<std::string> {
    const auto it = envelope.find(key);
    if (it == envelope.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  if (!envelope.is_object()) return Refuse(*link, "", "NotAnEnvelope");
  const auto service = text_of("service");
  const auto op = text_of("op");
  const auto profile = text_of("profileId");
  const auto lobby = text_of("lobbyId");
  // Checked before the other fields so that later refusals can name the operation.
  if (!op) return Refuse(*link, "", "NotAnEnvelope");
  if (!service || *service != "TurnBased" || !profile || !lobby) {
    return Refuse(*link, *op, "NotAnEnvelope");
  }
  Json data = Json::object();
  // Missing or null data counts as an empty object; any other non-object is refused.
  if (const auto it = envelope.find("data"); it != envelope.end() && !it->is_null()) {
    if (!it->is_object()) return Refuse(*link, *op, "NotAnEnvelope");
    data = *it;
  }

  // Handled before the binding lookup, since a connecting socket usually has no binding yet.
  if (*op == "CONNECT") {
    const auto it = data.find("passcode");
    const std::string code = it != data.end() && it->is_string() ? it->get<std::string>() : "";
    return Connect(link, *profile, *lobby, code);
  }
  const auto bound = links_.find(link.get());
  if (bound == links_.end()) return Refuse(*link, *op, "NotConnected");
  // A copy, because the operation can lead to MemberGone, which erases the entry in links_, and
  // the binding is still needed for the log line.
  const Binding binding = bound->second.second;
  const auto room = rooms_.find(binding.room_id);
  if (room == rooms_.end()) return Refuse(*link, *op, "NoRoom");
  // A socket speaks only for the member it connected as.
  if (*profile != room->second->MemberOf(binding.seat)) {
    return Refuse(*link, *op, "ProfileMismatch");
  }
  if (*lobby != binding.room_id) return Refuse(*link, *op, "RoomMismatch");
  const std::string reason = room->second->Operation(binding.seat, *op, data);
  if (!reason.empty()) {
    Log("room " + binding.room_id + ": seat " + std::to_string(binding.seat) + " " + *op +
        " refused: " + reason);
    Refuse(*link, *op, reason);
  }
}

void RoomServer::Connect(const std::shared_ptr<RoomLink>& link, const std::string& profile_id,
                         const std::string& lobby_id, const std::string& pass_code) {
  const auto code = pass_codes_.find(pass_code);
  if (pass_code.empty() || code == pass_codes_.end()) {
    Log("a socket's CONNECT named no room");
    Refuse(*link, "CONNECT", "BadPassCode");
    return link->Close();
  }
  const Binding binding = code->second;
  // The lookup cannot miss: CloseRoom erases a room's codes along with the room.
  Room& room = *rooms_.at(binding.room_id);
  // The code alone is not enough; the profile must also be the seat's present member. These checks
  // precede every change to links_, so a failed CONNECT leaves the seat's current socket bound.
  if (profile_id.empty() || room.MemberOf(binding.seat) != profile_id) {
    Log("room " + binding.room_id + ": CONNECT for seat " + std::to_string(binding.seat) +
        " from another profile");
    Refuse(*link, "CONNECT", "ProfileMismatch");
    return link->Close();
  }
  if (lobby_id != binding.room_id) {
    Refuse(*link, "CONNECT", "RoomMismatch");
    return link->Close();
  }
  // The socket leaves whatever seat it spoke for, and an older socket of this seat goes.
  if (const auto old = links_.find(link.get()); old != links_.end()) {
    const Binding was = old->second.second;
    links_.erase(old);
    if (const auto r = rooms_.find(was.room_id); r != rooms_.end()) {
      r->second->Disconnect(was.seat, link.get());
    }
  }
  // With its entry gone, the replaced socket's OnClose finds no binding and does not report the
  // seat as disconnected after the new socket has taken it.
  for (auto it = links_.begin(); it != links_.end();) {
    if (it->second.second.room_id == binding.room_id && it->second.second.seat == binding.seat) {
      if (auto stale = it->second.first.lock()) stale->Close();
      it = links_.erase(it);
    } else {
      ++it;
    }
  }
  // Bound before the room is told, so calls the room makes back during Connect see the new
  // binding.
  links_[link.get()] = {link, binding};
  if (const auto waiting = unconnected_.find(link.get()); waiting != unconnected_.end()) {
    clock_.Cancel(waiting->second);
    unconnected_.erase(waiting);
  }
  room.Connect(binding.seat, link);
}

void RoomServer::OnClose(const RoomLink* link) {
  if (const auto waiting = unconnected_.find(link); waiting != unconnected_.end()) {
    clock_.Cancel(waiting->second);
    unconnected_.erase(waiting);
  }
  // Sockets that never connected, were replaced or lost their seat have no entry, and no room
  // needs telling.
  const auto it = links_.find(link);
  if (it == links_.end()) return;
  const Binding binding = it->second.second;
  links_.erase(it);
  if (const auto room = rooms_.find(binding.room_id); room != rooms_.end()) {
    room->second->Disconnect(binding.seat, link);
  }
}

void RoomServer::Unbind(const std::string& room_id, int seat) {
  std::erase_if(links_, [&](const auto& entry) {
    return entry.second.second.room_id == room_id && entry.second.second.seat == seat;
  });
}

// The member's socket is not closed here: its next operation is refused as NotConnected, and a new
// CONNECT with the old code as BadPassCode.
void RoomServer::MemberGone(const std::string& room_id, int seat) {
  std::erase_if(pass_codes_, [&](const auto& entry) {
    return entry.second.room_id == room_id && entry.second.seat == seat;
  });
  Unbind(room_id, seat);
}

void RoomServer::MatchEnded(const RoomOutcome& outcome) {
  // Abandoned matches are not counted, but the callback hears of them as well.
  if (outcome.finished) ++matches_played_;
  if (on_match_ended) on_match_ended(outcome);
}

Json RoomServer::MatchRewards(const std::string& room_id, const std::array<std::string, 4>& members,
                              int winner_team) {
  if (!on_match_rewards) return Json::array();
  try {
    // A failing callback is logged and yields an empty list, so its exception does not unwind into
    // the room's end of match.
    return on_match_rewards(room_id, members, winner_team);
  } catch (const std::exception& e) {
    Log("room " + room_id + ": rewards not granted: " + e.what());
    return Json::array();
  }
}

void RoomServer::RoomDone(const std::string& room_id) {
  // Not from inside the room's own call: on the next turn of the clock.
  const uint64_t token = ++close_tokens_;
  pending_closes_[token] = clock_.After(0, [this, room_id, token] {
    pending_closes_.erase(token);
    CloseRoom(room_id);
  });
}

void RoomServer::Log(std::string_view line) {
  // Lines may carry what a socket sent (an operation's name): written escaped.
  if (options_.log) options_.log(http::LogSafe(line));
}

}  // namespace devserver::room
