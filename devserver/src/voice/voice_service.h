#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "cloud/backend.h"
#include "http/http_server.h"
#include "lobby/lobby_service.h"
#include "room/room_service.h"

namespace devserver::voice {

struct VoiceOptions {
  std::string issuer = "baloot-local";
  std::string domain = "voice.baloot.local";
  // Signs the access tokens; it never leaves the server. Empty: BALOOT_VOICE_TOKEN_KEY, else
  // a random key made at start (only this server mints and checks the tokens).
  std::string token_key;
  int64_t token_seconds = 90;
};

// The voice service: accounts (issuer, short code, domain) and channels (issuer, name,
// domain), the access tokens it mints for the signed-in user (cloud script
// "root/events/voice/voice_getToken") and its web socket at "/appconfig/<issuer>", where a
// client logs in, joins and leaves channels, sets its mute state, sends channel text lines
// and its microphone's Opus frames, which are relayed to the others in the channel. A token
// is good for one account, one action, one channel (for a join), once, until it expires;
// a join token is minted only for the channel of a room the caller sits in. Everything runs
// on the event loop.
class VoiceService {
 public:
  VoiceService(cloud::Backend& backend, room::RoomService& rooms, lobby::LobbyService& lobbies,
               http::HttpServer& server, VoiceOptions options = {});
  ~VoiceService();
  VoiceService(const VoiceService&) = delete;
  VoiceService& operator=(const VoiceService&) = delete;

  const std::string& issuer() const { return options_.issuer; }
  const std::string& domain() const { return options_.domain; }
  // "sip:." issuer "." name ".@" domain, and "sip:channel." issuer "." name "@" domain.
  std::string AccountUri(const std::string& name) const;
  std::string ChannelUri(const std::string& name) const;
  // Participants of a channel by name (tests).
  size_t ParticipantCount(const std::string& channel) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
  VoiceOptions options_;
};

}  // namespace devserver::voice
