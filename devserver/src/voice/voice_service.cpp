/*
 * Runs voice channels over WebSockets, relaying audio frames, text and mute changes between the
 * members of a channel. A client first asks the script for a signed token, which GetToken gives
 * only for an account with a short code and, for a join, a room the player sits in. It then opens
 * a socket and spends one token on "login" and one on each "join"; the other operations need both.
 * Impl holds the state all sockets share: the channels, the spent tokens and the serial counter.
 * Nothing here locks, so the script and the sockets must run on one thread.
 */
#include "voice/voice_service.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "cloud/json.h"

namespace devserver::voice {

using cloud::Json;

namespace {

constexpr size_t kMaxFrameHex = 2 * 1275;  // the largest Opus packet
constexpr size_t kMaxText = 1000;
constexpr size_t kMaxMessage = 8192;

// Writes two lower-case digits a byte, high half first: the byte 0xAB becomes "ab". Unhex and
// IsHex accept lower case only, to match.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Gives nothing for an odd length or a digit outside 0-9 and a-f. "4a" gives 4 * 16 + 10 = 74, the
// letter J.
std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

// An empty text passes, so callers that need content must test for that themselves.
bool IsHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A missing key and a value that is not text both give an empty text, so client messages can be
// read without exceptions.
std::string Text(const Json& data, const char* key) {
  const auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Owned by the service and shared with every open Socket, so it outlives the service while a
// connection is still open. The back end and the other services are held by reference and must
// outlive it.
struct VoiceService::Impl : std::enable_shared_from_this<VoiceService::Impl> {
  class Socket;

  struct Participant {
    std::string name;  // the account name, the user's short code
    // Everyone joins muted; audio is dropped until the client sends a "mute" message with false.
    bool muted = true;
    // Not owned. It stays valid because OnClose takes the socket out of each channel it joined.
    Socket* socket = nullptr;
  };
  struct Channel {
    std::map<std::string, Participant> participants;  // by account uri
  };

  cloud::Backend& be;
  room::RoomService& rooms;
  lobby::LobbyService& lobbies;
  VoiceOptions options;
  uint64_t serial = 0;
  // Serials of tokens already used, with their expiry (seconds), so each works once.
  std::map<uint64_t, int64_t> used;
  std::map<std::string, Channel> channels;  // by channel uri

  Impl(cloud::Backend& b, room::RoomService& r, lobby::LobbyService& l, VoiceOptions o)
      : be(b), rooms(r), lobbies(l), options(std::move(o)) {}

  // With issuer "iss", domain "d" and name "ab12" this gives "sip:.iss.ab12.@d". Tokens are
  // compared against this exact text, so minting and login must both build it here.
  std::string AccountUri(const std::string& name) const {
    return "sip:." + options.issuer + "." + name + ".@" + options.domain;
  }
  std::string ChannelUri(const std::string& name) const {
    return "sip:channel." + options.issuer + "." + name + "@" + options.domain;
  }
  // The back end's clock counts milliseconds, while token expiry is kept in whole seconds.
  int64_t NowSeconds() const { return be.Now() / 1000; }

  // Makes a token of the form body.signature, where the body is the claims' JSON in hex. The
  // signature covers the hex text, not the JSON, so Redeem can check it before decoding anything.
  // The serial is raised first, so the first token carries 1, and no two tokens of one Impl share
  // a serial.
  std::string Mint(const std::string& action, const std::string& from, const std::string& to) {
    const Json claims = {{"iss", options.issuer},
                         {"exp", NowSeconds() + options.token_seconds},
                         {"vxa", action},
                         {"vxi", ++serial},
                         {"f", from},
                         {"t", to}};
    const std::string body = Hex(claims.dump());
    return body + "." + cloud::HmacSha256Hex(options.token_key, body);
  }

  // The claims of a token this server signed, not expired and not used before, for the
  // action, account and channel given; it is then used up. An empty text when it is good,
  // else why not.
  std::string Redeem(const std::string& token, const std::string& action, const std::string& from,
                     const std::string& to) {
    const size_t dot = token.find('.');
    // The hex body holds no dot, so the first one separates it from the signature. The length
    // limit keeps an oversized text from being hashed.
    if (dot == std::string::npos || token.size() > 4096) return "malformed token";
    const std::string body = token.substr(0, dot);
    // The comparison takes the same time wherever the texts differ, so timing does not tell how
    // much of a guess was right.
    if (!cloud::ConstantTimeEquals(cloud::HmacSha256Hex(options.token_key, body),
                                   token.substr(dot + 1)))
      return "bad token signature";
    const auto text = Unhex(body);
    const auto claims = text ? cloud::ParseJson(*text) : std::nullopt;
    if (!claims || !claims->is_object()) return "malformed token";
    const auto exp = claims->find("exp");
    const auto vxi = claims->find("vxi");
    // The types are checked before they are read, since get would otherwise convert or throw.
    // Serials are written from an unsigned number and parse back as one.
    if (exp == claims->end() || !exp->is_number_integer() || vxi == claims->end() ||
        !vxi->is_number_unsigned())
      return "malformed token";
    const int64_t now = NowSeconds();
    // The expiry second itself is already too late: a token with exp 1000 is refused when now is
    // 1000.
    if (exp->get<int64_t>() <= now) return "token expired";
    // The claims must name exactly the use being made of the token, so a login token cannot join
    // and a join token opens one channel for one account.
    if (Text(*claims, "iss") != options.issuer || Text(*claims, "vxa") != action)
      return "token for another action";
    if (Text(*claims, "f") != from) return "token for another account";
    if (Text(*claims, "t") != to) return "token for another channel";
    // Forgets serials whose tokens have expired. Those tokens are refused by the expiry test
    // above, so the map need only hold the ones still in date.
    for (auto it = used.begin(); it != used.end();) it = it->second <= now ? used.erase(it) : ++it;
    // Comes last, so a token refused for any other reason is not used up. emplace inserts nothing
    // when the serial is already there, which marks a second use.
    if (!used.emplace(vxi->get<uint64_t>(), exp->get<int64_t>()).second) return "token used";
    return {};
  }

  // The caller sits in that room: a member of its lobby, or the member of a seat of the
  // room server's room.
  bool SitsIn(const std::string& profile, const std::string& room_id) const {
    // An empty id names no room, and must not match an empty answer from the lookups below.
    if (room_id.empty()) return false;
    if (lobbies.LobbyOf(profile) == room_id) return true;
    if (const room::Room* room = rooms.rooms().FindRoom(room_id))
      for (int seat = 0; seat < 4; ++seat)
        if (room->MemberOf(seat) == profile) return true;
    return false;
  }

  // Answers the voice_getToken script. The account comes from the caller's stored short code, not
  // from the arguments, so a player can only get tokens for their own account. The "server" path
  // must stay the same as the WebSocket route the constructor registers.
  Json GetToken(cloud::CallContext& ctx, const Json& args) {
    const std::string action = cloud::RequireString(args, "action");
    const Json main = be.users().Section(ctx.profile_id, "main");
    const std::string shortCode = main.is_object() ? Text(main, "shortCode") : std::string();
    if (shortCode.empty()) throw cloud::Failure(403, cloud::reason::kAccessDenied, "no short code");
    const std::string account = AccountUri(shortCode);
    Json out = {{"issuer", options.issuer},
                {"domain", options.domain},
                {"server", "/appconfig/" + options.issuer},
                {"account", shortCode}};
    if (action == "login") {
      // A login concerns no channel, so the claim is empty, and Login redeems it with the same
      // empty text.
      out["token"] = Mint("login", account, "");
    } else if (action == "join") {
      const std::string room = cloud::RequireString(args, "roomId");
      // The seat is checked only here; when the socket joins, the signed token stands as the
      // proof.
      if (!SitsIn(ctx.profile_id, room))
        throw cloud::Failure(403, cloud::reason::kAccessDenied, "not seated in that room");
      // Colons are taken out because the name becomes part of a SIP address: room "a:b:1" becomes
      // channel "ab1". The client gets the shortened name and must use that one.
      std::string name = room;
      name.erase(std::remove(name.begin(), name.end(), ':'), name.end());
      out["channel"] = name;
      out["token"] = Mint("join", account, ChannelUri(name));
    } else {
      throw cloud::Malformed("unknown voice action: " + action);
    }
    be.Log("voice " + action + " token for " + shortCode);
    return out;
  }

  void Broadcast(const Channel& channel, const Json& message, const Socket* except);
  void Leave(const std::string& channel_uri, Socket& socket, bool tell_self);
};

// One client's connection. It moves from open to logged in, when account_ is filled, and may then
// be in several channels at once. Requests that fail are answered with an "error" message and
// leave the connection open.
class VoiceService::Impl::Socket final : public http::WebSocketHandler {
 public:
  explicit Socket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

  void OnOpen(std::shared_ptr<http::WebSocketConnection> connection) override {
    connection_ = connection;  // not owned: the connection owns this handler
  }

  void Send(const Json& message) { SendText(message.dump()); }
  void SendText(std::string text) {
    // A connection that has already gone is passed over quietly, so a broadcast need not check for
    // it.
    if (auto connection = connection_.lock()) connection->Send(std::move(text));
  }

  void OnMessage(const std::string& text) override {
    // Checked before parsing, so the work spent on one message is bounded.
    if (text.size() > kMaxMessage) return Refuse("", "message too long");
    const auto parsed = cloud::ParseJson(text);
    if (!parsed || !parsed->is_object()) return Refuse("", "not a JSON object");
    const Json& m = *parsed;
    const std::string op = Text(m, "op");
    // Login is handled before the account test, being the one operation allowed without an
    // account.
    if (op == "login") return Login(m);
    if (account_.empty()) return Refuse(op, "not logged in");
    const std::string channel = Text(m, "channel");
    if (op == "join") return Join(m, channel);
    // Looked up with find, since indexing the map would create a channel for any name a client
    // sends. From here on the sender is known to be a participant.
    auto it = impl_->channels.find(channel);
    if (it == impl_->channels.end() || !it->second.participants.count(account_))
      return Refuse(op, "not in that channel");
    Channel& ch = it->second;
    Participant& self = ch.participants[account_];
    if (op == "leave") {
      // Leave may erase the whole channel, after which ch and self refer to nothing; do not use
      // them below this call.
      impl_->Leave(channel, *this, true);
    } else if (op == "mute") {
      const auto muted = m.find("muted");
      if (muted == m.end() || !muted->is_boolean()) return Refuse(op, "\"muted\" must be a bool");
      self.muted = muted->get<bool>();
      // The sender is left out, as it already knows its own state.
      impl_->Broadcast(
          ch, {{"op", "muted"}, {"channel", channel}, {"key", account_}, {"muted", self.muted}},
          this);
    } else if (op == "text") {
      const std::string line = Text(m, "text");
      // The limits count bytes, not characters. The language and namespace fields are bounded only
      // by the limit on the whole message.
      if (line.size() > kMaxText || Text(m, "body").size() > kMaxText)
        return Refuse(op, "text too long");
      impl_->Broadcast(ch,
                       {{"op", "text"},
                        {"channel", channel},
                        {"from", self.name},
                        {"text", line},
                        {"lang", Text(m, "lang")},
                        {"ns", Text(m, "ns")},
                        {"body", Text(m, "body")}},
                       nullptr);
    } else if (op == "audio") {
      const std::string data = Text(m, "data");
      // The frame is passed on as hex without being decoded, so only its form is checked: at most
      // 2550 digits for 1275 bytes, and an even count.
      if (data.empty() || data.size() > kMaxFrameHex || data.size() % 2 || !IsHex(data))
        return Refuse(op, "bad audio frame");
      if (self.muted) return;  // a muted microphone sends nothing to anybody
      impl_->Broadcast(
          ch, {{"op", "audio"}, {"channel", channel}, {"key", account_}, {"data", data}}, this);
    } else {
      Refuse(op, "unknown operation");
    }
  }

  void OnClose() override {
    // Walks a copy, because Leave removes each name from joined_ while the loop runs. The closing
    // client itself is not told.
    for (const std::string& channel : std::set<std::string>(joined_))
      impl_->Leave(channel, *this, false);
    connection_.reset();
  }

  std::set<std::string> joined_;
  // Empty until login succeeds, and never changed afterwards; Leave uses it as the key to remove.
  std::string account_;

 private:
  void Refuse(const std::string& op, const std::string& reason) {
    Send({{"op", "error"}, {"for", op}, {"reason", reason}});
  }

  void Login(const Json& m) {
    // One connection serves one account for its whole life, as the channels hold its entries under
    // that account's address.
    if (!account_.empty()) return Refuse("login", "already logged in");
    const std::string name = Text(m, "name");
    if (name.empty() || name.size() > 64) return Refuse("login", "no account name");
    const std::string account = impl_->AccountUri(name);
    // The name is only the client's claim until here: the token must have been minted for the
    // address built from it.
    const std::string why = impl_->Redeem(Text(m, "token"), "login", account, "");
    if (!why.empty()) return Refuse("login", why);
    account_ = account;
    name_ = name;
    Send({{"op", "login"}, {"account", account_}});
  }

  void Join(const Json& m, const std::string& channel) {
    // Keeps channel names within the form ChannelUri produces; rfind from position 0 tests for a
    // prefix.
    if (channel.rfind("sip:channel." + impl_->options.issuer + ".", 0) != 0)
      return Refuse("join", "not a channel of this issuer");
    const std::string why = impl_->Redeem(Text(m, "token"), "join", account_, channel);
    if (!why.empty()) return Refuse("join", why);
    // The first to join creates the channel, so this comes only after the token was accepted;
    // otherwise refused joins would leave empty channels behind.
    Channel& ch = impl_->channels[channel];
    // Collected before the newcomer is entered, so that the list tells who was there already. The
    // others learn of the newcomer from "added".
    Json list = Json::array();
    for (const auto& [key, p] : ch.participants)
      list.push_back({{"key", key}, {"name", p.name}, {"muted", p.muted}});
    ch.participants[account_] = Participant{name_, true, this};
    joined_.insert(channel);
    Send({{"op", "joined"}, {"channel", channel}, {"key", account_}, {"participants", list}});
    impl_->Broadcast(
        ch, {{"op", "added"}, {"channel", channel}, {"key", account_}, {"name", name_}}, this);
    impl_->be.Log("voice: " + name_ + " joined a channel of " +
                  std::to_string(ch.participants.size()));
  }

  std::shared_ptr<Impl> impl_;
  std::weak_ptr<http::WebSocketConnection> connection_;
  std::string name_;
};

void VoiceService::Impl::Broadcast(const Channel& channel, const Json& message,
                                   const Socket* except) {
  // Turned into text once and sent to all, instead of once for each participant.
  const std::string text = message.dump();
  for (const auto& [key, p] : channel.participants) {
    (void)key;
    if (p.socket && p.socket != except) p.socket->SendText(text);
  }
}

// Takes the socket's account out of a channel and tells those who remain. The name passed in must
// not be a reference into the socket's joined_ set, since the first step erases it there and the
// rest still reads it.
void VoiceService::Impl::Leave(const std::string& channel_uri, Socket& socket, bool tell_self) {
  socket.joined_.erase(channel_uri);
  const auto it = channels.find(channel_uri);
  if (it == channels.end()) return;
  // Removed before the broadcast, so the one leaving gets at most "left" and not "removed" as
  // well.
  it->second.participants.erase(socket.account_);
  if (tell_self) socket.Send({{"op", "left"}, {"channel", channel_uri}});
  Broadcast(it->second, {{"op", "removed"}, {"channel", channel_uri}, {"key", socket.account_}},
            nullptr);
  // Done last, as the broadcast still reads the entry. It keeps the map to channels that have
  // somebody in them.
  if (it->second.participants.empty()) channels.erase(it);
}

VoiceService::VoiceService(cloud::Backend& backend, room::RoomService& rooms,
                           lobby::LobbyService& lobbies, http::HttpServer& server,
                           VoiceOptions options)
    : options_(std::move(options)) {
  // A key in the options wins over the environment. With neither, a random one is made, and its
  // tokens are worthless to any other run of the server.
  if (options_.token_key.empty())
    if (const char* env = std::getenv("BALOOT_VOICE_TOKEN_KEY")) options_.token_key = env;
  if (options_.token_key.empty()) options_.token_key = cloud::RandomHex(16);
  impl_ = std::make_shared<Impl>(backend, rooms, lobbies, options_);
  // The script and the route may outlive this service, so they hold it weakly: once it is gone the
  // script answers 503 and the route gives no handler.
  std::weak_ptr<Impl> weak = impl_;
  backend.RegisterScript("root/events/voice/voice_getToken",
                         [weak](cloud::CallContext& ctx, const Json& args) {
                           auto impl = weak.lock();
                           if (!impl) throw cloud::Failure(503, cloud::reason::kNotFound, "gone");
                           return impl->GetToken(ctx, args);
                         });
  server.RouteWebSocket("/appconfig/" + options_.issuer,
                        [weak](const http::Request&) -> std::shared_ptr<http::WebSocketHandler> {
                          auto impl = weak.lock();
                          if (!impl) return nullptr;
                          return std::make_shared<Impl::Socket>(impl);
                        });
}

// Defined here, where Impl is a complete type.
VoiceService::~VoiceService() = default;

std::string VoiceService::AccountUri(const std::string& name) const {
  return impl_->AccountUri(name);
}

std::string VoiceService::ChannelUri(const std::string& name) const {
  return impl_->ChannelUri(name);
}

// Takes the channel's short name, as GetToken returns it, not its address. An unknown channel
// counts as 0, and asking does not create it.
size_t VoiceService::ParticipantCount(const std::string& channel) const {
  const auto it = impl_->channels.find(impl_->ChannelUri(channel));
  return it == impl_->channels.end() ? 0 : it->second.participants.size();
}

}  // namespace devserver::voice
