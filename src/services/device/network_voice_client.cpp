/*
 * Carries voice chat over a web socket: JSON messages hold the control operations, and Opus
 * packets travel inside them as hex text. A login session owns the socket and passes incoming
 * messages by channel address to its channel sessions, which keep participants and raise events.
 * Outgoing voice starts in Update, which reads the microphone, encodes whole frames and sends them
 * for the transmitting channel; incoming voice goes through Decode and Heard to the output, the
 * kept audio and the level meters. Client and sessions share one State. The order is Initialize,
 * Login, Connect, then Update on each frame, with socket events moved to the main thread first.
 */
#include "services/device/network_voice_client.h"

#include <opus/opus.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/time.h"
#include "services/audio/audio_system.h"
#include "services/audio/voice_output.h"
#include "services/device/microphone.h"
#include "services/locator.h"
#include "services/websocket.h"

namespace services {

using Json = nlohmann::json;

namespace {

// Bounds both directions: the encoder's output buffer, and the longest hex text Unhex accepts,
// 2550 digits.
constexpr size_t kMaxOpusPacket = 1275;

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// Takes the lower-case digits Hex writes, so "a7" gives 167 while "A7" and "a7f" are refused. On a
// bad digit, out keeps the bytes read so far, so it may be used only after true. Empty text
// succeeds with no bytes.
bool Unhex(std::string_view hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2 || hex.size() > 2 * kMaxOpusPacket) return false;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

// A missing key and a value of another type both read as empty text, so a malformed message does
// not throw.
std::string Text(const Json& m, const char* key) {
  const auto it = m.find(key);
  return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "http://host:port" + "/path" -> "ws://host:port/path"; an absolute ws(s) address stays.
std::string SocketUrl(const std::string& base, const std::string& server) {
  if (server.rfind("ws://", 0) == 0 || server.rfind("wss://", 0) == 0) return server;
  // A server given as a full http address ignores the base; otherwise it is taken as a path and
  // appended to it.
  std::string root = server.rfind("http", 0) == 0 ? server : base + server;
  if (root.rfind("https://", 0) == 0) return "wss://" + root.substr(8);
  if (root.rfind("http://", 0) == 0) return "ws://" + root.substr(7);
  return root;
}

// Gathers loudness between two reports; Report takes the root mean square and starts it again from
// zero.
struct Meter {
  double sumSquares = 0;
  int64_t samples = 0;
};

}  // namespace

class NetworkVoiceLoginSession;
class NetworkVoiceChannelSession;

// Held jointly by the client and its sessions, so a session kept by a caller still finds it after
// the client is gone. It also owns the login sessions, which point back to it; that circle lasts
// until Uninitialize empties logins.
struct NetworkVoiceClient::State {
  NetworkVoiceClient::Options options;
  bool inputMuted = false;
  uint64_t framesSent = 0;
  std::map<std::string, std::shared_ptr<NetworkVoiceLoginSession>> logins;
  // Weak, so deleting the channel session ends transmission by itself.
  std::weak_ptr<NetworkVoiceChannelSession> transmitting;
  // Capture.
  bool micStarted = false;
  std::string micDevice;
  std::shared_ptr<AudioClip> micClip;
  // The frame in the looping clip where the next read begins.
  int micLast = 0;
  // Captured samples that do not yet fill a whole Opus frame; they wait here for the next Update.
  std::vector<float> pending;
  OpusEncoder* encoder = nullptr;
  // Listening, by participant key.
  std::map<std::string, OpusDecoder*> decoders;
  std::map<std::string, std::deque<float>> heard;
  std::map<std::string, Meter> meters;
  // Negative means nothing was reported yet, which makes the first Update report at once.
  double lastReport = -1;

  ~State() {
    if (encoder) opus_encoder_destroy(encoder);
    for (auto& [key, d] : decoders) opus_decoder_destroy(d);
  }

  // Hands one stretch of decoded sound to the output, the kept audio and the meter, so all three
  // see the same samples. The kept audio drops its oldest samples beyond the limit.
  void Heard(const std::string& key, const float* pcm, int count, bool keep) {
    if (!keep) return;
    if (options.output) options.output->Feed(key, std::span<const float>(pcm, size_t(count)));
    auto& buffer = heard[key];
    buffer.insert(buffer.end(), pcm, pcm + count);
    const size_t limit = size_t(options.keepHeardSeconds * kSampleRate);
    while (buffer.size() > limit) buffer.pop_front();
    Meter& m = meters[key];
    for (int i = 0; i < count; ++i) m.sumSquares += double(pcm[i]) * pcm[i];
    m.samples += count;
  }

  // Each participant has a decoder of their own, because Opus carries state from one packet to the
  // next. Packets of a muted participant are decoded too, with keep false, so that the decoder is
  // in step when the mute ends.
  void Decode(const std::string& key, const std::vector<unsigned char>& packet, bool keep) {
    OpusDecoder*& decoder = decoders[key];
    if (!decoder) {
      int error = 0;
      decoder = opus_decoder_create(kSampleRate, 1, &error);
      if (error != OPUS_OK) {
        // The empty entry makes the next packet try to create the decoder again.
        decoder = nullptr;
        return;
      }
    }
    // A sender may pack more sound into a packet than this client does. Up to six of its own
    // frames fit; for a longer packet the decoder returns an error and nothing is heard.
    std::vector<float> pcm(size_t(kFrameSamples) * 6);
    const int n = opus_decode_float(decoder, packet.data(), opus_int32(packet.size()), pcm.data(),
                                    int(pcm.size()), 0);
    if (n > 0) Heard(key, pcm.data(), n, keep);
  }
};

// Moves from Disconnected to Connecting when a join is sent and to Connected when "joined"
// arrives; a refusal, a leave or a lost socket takes it back. The object survives this and can
// connect again.
class NetworkVoiceChannelSession final
    : public VoiceChannelSession,
      public std::enable_shared_from_this<NetworkVoiceChannelSession> {
 public:
  NetworkVoiceChannelSession(std::weak_ptr<NetworkVoiceLoginSession> login,
                             std::shared_ptr<NetworkVoiceClient::State> state, VoiceChannelId id,
                             VoiceAccountId self)
      : _login(std::move(login)),
        _state(std::move(state)),
        _id(std::move(id)),
        _self(std::move(self)) {}

  const VoiceChannelId& channel() const override { return _id; }
  VoiceConnectionState state() const override { return _connection; }
  void Connect(bool audio, bool text, bool switchTransmission, const std::string& token,
               VoiceDone done) override;
  void Disconnect() override;
  std::vector<VoiceParticipant> participants() const override { return _participants; }
  std::optional<VoiceParticipant> FindParticipant(const std::string& key) const override {
    for (const auto& p : _participants)
      if (p.key == key) return p;
    return std::nullopt;
  }
  bool SetLocalMute(const std::string& key, bool mute) override {
    for (auto& p : _participants)
      if (p.key == key) {
        // Setting the value it already has still returns true, but raises no event.
        if (p.localMute != mute) {
          p.localMute = mute;
          // What was heard before the mute is neither reported nor played after it.
          _state->meters.erase(key);
          if (mute) EndOutput(key);
          participantUpdated.Invoke(key, "LocalMute");
        }
        return true;
      }
    return false;
  }
  void SendMessage(const VoiceTextMessage& message, VoiceDone done) override;

  // From the login session's socket, on the main thread.
  void Handle(const std::string& op, const Json& m);
  // The socket went: everybody leaves, a pending connect fails.
  void Lost(const std::string& reason);
  // The pointer holds only until the list changes, and a listener may change it, so look the
  // participant up again after an event.
  VoiceParticipant* Find(const std::string& key) {
    for (auto& p : _participants)
      if (p.key == key) return &p;
    return nullptr;
  }
  void Report(double seconds);

 private:
  // What the output still holds of the participant is not played.
  void EndOutput(const std::string& key) {
    if (_state->options.output) _state->options.output->End(key);
  }
  // A key already in the list is ignored, so repeated announcements raise one event. The
  // participant is in the list before listeners hear of it.
  void Add(const std::string& key, const std::string& name, bool self) {
    if (Find(key)) return;
    VoiceParticipant p{key, name, name, self, false, 0, false, true};
    _participants.push_back(p);
    participantAdded.Invoke(key);
  }
  void RemoveAll();
  bool Send(const Json& m);

  // Weak, because the login session owns this one through its channel map.
  std::weak_ptr<NetworkVoiceLoginSession> _login;
  std::shared_ptr<NetworkVoiceClient::State> _state;
  VoiceChannelId _id;
  VoiceAccountId _self;
  VoiceConnectionState _connection = VoiceConnectionState::Disconnected;
  std::vector<VoiceParticipant> _participants;
  // Kept while a join is unanswered. It is taken out before being called, so it runs once at most
  // and may itself start a new connect.
  VoiceDone _connectDone;
};

// Must be held by a shared pointer, since it hands weak pointers to itself to its callbacks and
// channels.
class NetworkVoiceLoginSession final
    : public VoiceLoginSession,
      public std::enable_shared_from_this<NetworkVoiceLoginSession> {
 public:
  NetworkVoiceLoginSession(std::shared_ptr<NetworkVoiceClient::State> state, VoiceAccountId account)
      : _state(std::move(state)), _account(std::move(account)) {}
  ~NetworkVoiceLoginSession() override { CloseSocket(); }

  const VoiceAccountId& account() const override { return _account; }
  VoiceLoginState state() const override { return _login; }
  void Login(const std::string& server, const std::string& token, VoiceDone done) override {
    if (_login != VoiceLoginState::LoggedOut) {
      // Refusals are answered through the queue and not from inside Login, so the caller has
      // returned before done runs.
      Later([done] {
        if (done) done("already logging in or logged in");
      });
      return;
    }
    auto factory = _state->options.sockets;
    if (!factory) {
      Later([done] {
        if (done) done("no web sockets");
      });
      return;
    }
    _login = VoiceLoginState::LoggingIn;
    _loginDone = std::move(done);
    // Numbers this attempt. Jobs carry the number and are dropped once it is out of date: after
    // login 1, Logout moves it to 2, and a close still queued from the first socket does nothing.
    const uint64_t generation = ++_generation;
    _socket = factory->Create(SocketUrl(_state->options.baseUrl, server));
    std::weak_ptr<NetworkVoiceLoginSession> weak = weak_from_this();
    auto queue = engine::MainThread::Queue();
    // Brings a socket event to the main thread, where session state may be touched. The weak
    // pointer matters because the session owns the socket and the socket owns the callbacks; a
    // strong one would close the circle.
    auto post = [weak, queue, generation](std::function<void(NetworkVoiceLoginSession&)> job) {
      if (!queue) return;
      queue->Post([weak, generation, job = std::move(job)] {
        auto self = weak.lock();
        if (self && self->_generation == generation) job(*self);
      });
    };
    WebSocketCallbacks callbacks;
    const std::string name = _account.name;
    callbacks.onOpen = [post, name, token] {
      post([name, token](NetworkVoiceLoginSession& self) {
        self.Send({{"op", "login"}, {"name", name}, {"token", token}});
      });
    };
    callbacks.onMessage = [post](const std::string& text) {
      post([text](NetworkVoiceLoginSession& self) { self.OnMessage(text); });
    };
    callbacks.onClose = [post](uint16_t code, const std::string& reason) {
      post([code, reason](NetworkVoiceLoginSession& self) {
        self.Closed("voice connection closed (" + std::to_string(code) + ") " + reason);
      });
    };
    // Set before connecting, so that an early open or failure is not missed.
    _socket->SetCallbacks(std::move(callbacks));
    _socket->Connect();
  }
  void Logout() override {
    ++_generation;  // what the old socket still says is no longer heard
    CloseSocket();
    const bool wasIn = _login != VoiceLoginState::LoggedOut;
    // Set before channels and callbacks are told, so they already see the session logged out and
    // may log in again.
    _login = VoiceLoginState::LoggedOut;
    if (wasIn) LoseChannels("logged out");
    if (auto done = std::exchange(_loginDone, nullptr)) done("logged out");
  }
  // A value outside 1 to 50 changes nothing: asking for 60 while at 10 reports "bad frequency"
  // together with 10.
  void SetParticipantUpdateFrequency(
      int perSecond, std::function<void(std::optional<std::string>, int)> done) override {
    if (perSecond > 0 && perSecond <= 50) _frequency = perSecond;
    const int now = _frequency;
    const bool ok = perSecond > 0 && perSecond <= 50;
    Later([done, now, ok] {
      if (done) done(ok ? std::nullopt : std::optional<std::string>("bad frequency"), now);
    });
  }
  // The same address gives the same session until it is deleted; a new one starts disconnected.
  std::shared_ptr<VoiceChannelSession> GetChannelSession(const VoiceChannelId& id) override {
    auto& session = _channels[id.uri()];
    if (!session)
      session =
          std::make_shared<NetworkVoiceChannelSession>(weak_from_this(), _state, id, _account);
    return session;
  }
  void DeleteChannelSession(const VoiceChannelId& id) override {
    auto it = _channels.find(id.uri());
    if (it == _channels.end()) return;
    // Leaving comes before the erase, which may drop the last reference to the session.
    it->second->Disconnect();
    _channels.erase(it);
  }

  bool Send(const Json& m) { return _socket && _socket->Send(m.dump()); }
  int frequency() const { return _frequency; }
  const std::map<std::string, std::shared_ptr<NetworkVoiceChannelSession>>& channels() const {
    return _channels;
  }
  // Runs on the next frame, on the main thread.
  static void Later(std::function<void()> job) {
    // Without a main-thread queue the job is dropped, and a done callback inside it does not run.
    if (auto queue = engine::MainThread::Queue()) queue->Post(std::move(job));
  }

 private:
  // Empties the member and removes the callbacks before closing, so that a close made on this side
  // does not come back as a lost connection.
  void CloseSocket() {
    if (auto socket = std::exchange(_socket, nullptr)) {
      socket->SetCallbacks({});
      socket->Close();
    }
  }

  void OnMessage(const std::string& text) {
    // Parsing without exceptions gives a discarded value for broken text, which the object check
    // then filters out.
    Json m = Json::parse(text, nullptr, false);
    if (!m.is_object()) return;
    const std::string op = Text(m, "op");
    if (op == "login") {
      _login = VoiceLoginState::LoggedIn;
      if (auto done = std::exchange(_loginDone, nullptr)) done(std::nullopt);
      return;
    }
    if (op == "error" && Text(m, "for") == "login") {
      if (auto done = std::exchange(_loginDone, nullptr))
        done("login refused: " + Text(m, "reason"));
      // Makes events still queued from the refused socket stale.
      ++_generation;
      CloseSocket();
      _login = VoiceLoginState::LoggedOut;
      return;
    }
    if (op == "error") {
      // A refusal of a channel operation: the channel that waits for a join hears it.
      if (Text(m, "for") == "join")
        for (auto& [uri, channel] : _channels)
          if (channel->state() == VoiceConnectionState::Connecting) {
            channel->Handle(op, m);
            break;
          }
      return;
    }
    // Messages for a channel without a session here are dropped.
    const auto it = _channels.find(Text(m, "channel"));
    if (it != _channels.end()) it->second->Handle(op, m);
  }

  void Closed(const std::string& reason) {
    CloseSocket();
    const VoiceLoginState was = _login;
    _login = VoiceLoginState::LoggedOut;
    if (auto done = std::exchange(_loginDone, nullptr)) done(reason);
    LoseChannels(reason);
    // Only a completed login counts as a lost connection; an attempt that fails has been told
    // through its done callback.
    if (was == VoiceLoginState::LoggedIn) connectionLost.Invoke(reason);
  }

  void LoseChannels(const std::string& reason) {
    // Works on a copy, because listeners may create or delete channel sessions while they are
    // told; the copied pointers also keep those sessions alive.
    auto channels = _channels;
    for (auto& [uri, channel] : channels) channel->Lost(reason);
  }

  std::shared_ptr<NetworkVoiceClient::State> _state;
  VoiceAccountId _account;
  VoiceLoginState _login = VoiceLoginState::LoggedOut;
  VoiceDone _loginDone;
  std::shared_ptr<IWebSocket> _socket;
  uint64_t _generation = 0;
  int _frequency = 10;
  std::map<std::string, std::shared_ptr<NetworkVoiceChannelSession>> _channels;
};

// ---- channel

bool NetworkVoiceChannelSession::Send(const Json& m) {
  auto login = _login.lock();
  return login && login->Send(m);
}

// Needs a completed login and a disconnected channel. Success or refusal comes later, through
// Handle or Lost.
void NetworkVoiceChannelSession::Connect(bool, bool, bool switchTransmission,
                                         const std::string& token, VoiceDone done) {
  auto login = _login.lock();
  if (!login || login->state() != VoiceLoginState::LoggedIn ||
      _connection != VoiceConnectionState::Disconnected) {
    NetworkVoiceLoginSession::Later([done] {
      if (done) done("cannot connect now");
    });
    return;
  }
  _connection = VoiceConnectionState::Connecting;
  _connectDone = std::move(done);
  // Chosen before the join is answered; Update waits for Connected before it captures. Without the
  // flag, the channel chosen earlier goes on transmitting.
  if (switchTransmission) _state->transmitting = weak_from_this();
  Send({{"op", "join"}, {"channel", _id.uri()}, {"token", token}});
}

void NetworkVoiceChannelSession::Disconnect() {
  if (_connection == VoiceConnectionState::Disconnected) return;
  Send({{"op", "leave"}, {"channel", _id.uri()}});
  // Does not wait for the service's answer. A join still pending fails with "disconnected".
  Lost("disconnected");
}

// Removes the others first and this client last: self, a, b goes as a, b, self. Each event comes
// while the participant can still be found. The search starts afresh every round and the erase
// goes by key, because a listener may have changed the list.
void NetworkVoiceChannelSession::RemoveAll() {
  while (!_participants.empty()) {
    auto it =
        std::find_if(_participants.begin(), _participants.end(), [](auto& p) { return !p.isSelf; });
    if (it == _participants.end()) it = _participants.begin();
    const std::string key = it->key;
    participantRemoving.Invoke(key);
    std::erase_if(_participants, [&](auto& p) { return p.key == key; });
    EndOutput(key);
  }
}

void NetworkVoiceChannelSession::Lost(const std::string& reason) {
  // Set first, so listeners told of the removals already see the channel disconnected.
  _connection = VoiceConnectionState::Disconnected;
  RemoveAll();
  if (auto done = std::exchange(_connectDone, nullptr)) done(reason);
}

void NetworkVoiceChannelSession::SendMessage(const VoiceTextMessage& message, VoiceDone done) {
  const bool sent =
      _connection == VoiceConnectionState::Connected && Send({{"op", "text"},
                                                              {"channel", _id.uri()},
                                                              {"text", message.text},
                                                              {"lang", message.language},
                                                              {"ns", message.stanzaNamespace},
                                                              {"body", message.stanzaBody}});
  // Success means the socket took the message, not that anybody received it.
  NetworkVoiceLoginSession::Later([done, sent] {
    if (done) done(sent ? std::nullopt : std::optional<std::string>("not connected"));
  });
}

void NetworkVoiceChannelSession::Handle(const std::string& op, const Json& m) {
  if (op == "joined") {
    // An answer that arrives after Disconnect must not revive the channel.
    if (_connection != VoiceConnectionState::Connecting) return;
    _connection = VoiceConnectionState::Connected;
    // Added first, so if the service's list names this client too, that entry is skipped as a
    // duplicate.
    Add(_self.uri(), _self.name, true);
    if (const auto list = m.find("participants"); list != m.end() && list->is_array())
      for (const Json& p : *list)
        if (p.is_object() && !Text(p, "key").empty()) Add(Text(p, "key"), Text(p, "name"), false);
    // The service starts every participant muted; it is told this client's state.
    Send({{"op", "mute"}, {"channel", _id.uri()}, {"muted", _state->inputMuted}});
    // Called last, when the participant list is filled and the mute state has been sent.
    if (auto done = std::exchange(_connectDone, nullptr)) done(std::nullopt);
  } else if (op == "error") {
    _connection = VoiceConnectionState::Disconnected;
    if (auto done = std::exchange(_connectDone, nullptr))
      done("join refused: " + Text(m, "reason"));
  } else if (op == "left") {
    // Already gone on this side.
  } else if (op == "added") {
    if (_connection == VoiceConnectionState::Connected) Add(Text(m, "key"), Text(m, "name"), false);
  } else if (op == "removed") {
    const std::string key = Text(m, "key");
    // This client's own entry stays until the channel itself is left or lost.
    if (key == _self.uri() || !Find(key)) return;
    participantRemoving.Invoke(key);
    std::erase_if(_participants, [&](auto& p) { return p.key == key; });
    EndOutput(key);
  } else if (op == "text") {
    if (_connection != VoiceConnectionState::Connected) return;
    messageAdded.Invoke(VoiceTextMessage{Text(m, "from"), Text(m, "text"), Text(m, "lang"),
                                         Text(m, "ns"), Text(m, "body")});
  } else if (op == "audio") {
    const std::string key = Text(m, "key");
    VoiceParticipant* p = Find(key);
    // Sound from unknown keys, from this client itself or outside a connection never reaches a
    // decoder.
    if (!p || p->isSelf || _connection != VoiceConnectionState::Connected) return;
    std::vector<unsigned char> packet;
    if (!Unhex(Text(m, "data"), packet) || packet.empty()) return;
    _state->Decode(key, packet, !p->localMute);
  }
}

// Turns the meters into the energy and speech flag of each other participant, and raises events
// only for values that changed.
void NetworkVoiceChannelSession::Report(double) {
  if (_connection != VoiceConnectionState::Connected) return;
  const double threshold = _state->options.speechThreshold;
  // The keys first: a listener may change the list while it is told.
  std::vector<std::string> keys;
  for (const auto& p : _participants)
    if (!p.isSelf) keys.push_back(p.key);
  for (const std::string& key : keys) {
    Meter& meter = _state->meters[key];
    // Samples 0.3 and -0.4 give the root of 0.25 / 2, about 0.354. No samples give 0, so somebody
    // who stops sending falls silent at the next report.
    double energy = meter.samples > 0 ? std::sqrt(meter.sumSquares / double(meter.samples)) : 0.0;
    // Cleared before listeners run, because a mute set by one erases the meter this reference
    // points to.
    meter = Meter{};
    VoiceParticipant* p = Find(key);
    if (!p) continue;
    if (p->localMute) energy = 0;
    const bool speech = energy > threshold;
    const bool energyChanged = p->audioEnergy != energy;
    const bool speechChanged = p->speechDetected != speech;
    p->audioEnergy = energy;
    p->speechDetected = speech;
    if (speechChanged) participantUpdated.Invoke(key, "SpeechDetected");
    // Looked up again, because the first listener may have removed the participant.
    if (energyChanged && Find(key)) participantUpdated.Invoke(key, "AudioEnergy");
  }
}

// ---- client

NetworkVoiceClient::NetworkVoiceClient(Options options)
    : _options(std::move(options)), _state(std::make_shared<State>()) {
  _state->options = _options;
}

NetworkVoiceClient::~NetworkVoiceClient() {
  Uninitialize();
}

// Repeated calls do nothing. After a failure the client stays uninitialized, so the call can be
// tried again, and Update captures no voice until it succeeds.
void NetworkVoiceClient::Initialize() {
  if (_initialized) return;
  int error = 0;
  _state->encoder = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
  if (error != OPUS_OK) {
    _state->encoder = nullptr;
    engine::Debug::LogError(std::string("The voice encoder did not start: ") +
                            opus_strerror(error));
    return;
  }
  // 32000 bits a second is 4000 bytes of Opus, which hex doubles to about 8000 characters a second
  // on the socket.
  opus_encoder_ctl(_state->encoder, OPUS_SET_BITRATE(32000));
  _initialized = true;
}

void NetworkVoiceClient::Uninitialize() {
  // Taken out of the state before logging out, so a listener asking for a session gets a new one
  // and does not disturb this loop. It also breaks the circle between the state and its sessions.
  auto logins = std::exchange(_state->logins, {});
  for (auto& [name, login] : logins) login->Logout();
  if (_state->micStarted && _options.microphone) _options.microphone->End(_state->micDevice);
  _state->micStarted = false;
  _state->pending.clear();
  // The pointer is cleared as it is destroyed, so a second call or the state's destructor does not
  // free the encoder again. Decoders stay for GlobalCleanup or that destructor.
  if (_state->encoder) opus_encoder_destroy(std::exchange(_state->encoder, nullptr));
  _initialized = false;
}

void NetworkVoiceClient::GlobalCleanup() {
  for (auto& [key, d] : _state->decoders) opus_decoder_destroy(d);
  // Must follow the loop, or the state's destructor would free the decoders twice. Sound arriving
  // later creates new ones.
  _state->decoders.clear();
}

std::shared_ptr<VoiceLoginSession> NetworkVoiceClient::GetLoginSession(
    const VoiceAccountId& account) {
  auto& login = _state->logins[account.uri()];
  if (!login) login = std::make_shared<NetworkVoiceLoginSession>(_state, account);
  return login;
}

// Tells the connected channels at once; one that joins later sends the stored value on "joined".
// Update stops or starts the microphone on its next run.
void NetworkVoiceClient::SetAudioInputMuted(bool muted) {
  _state->inputMuted = muted;
  for (auto& [name, login] : _state->logins)
    for (auto& [uri, channel] : login->channels())
      if (channel->state() == VoiceConnectionState::Connected)
        login->Send({{"op", "mute"}, {"channel", uri}, {"muted", muted}});
}

bool NetworkVoiceClient::audioInputMuted() const {
  return _state->inputMuted;
}

uint64_t NetworkVoiceClient::framesSent() const {
  return _state->framesSent;
}

// Returns a copy of the kept sound, empty for a key that has not been heard.
std::vector<float> NetworkVoiceClient::HeardAudio(const std::string& key) const {
  const auto it = _state->heard.find(key);
  if (it == _state->heard.end()) return {};
  return {it->second.begin(), it->second.end()};
}

// Runs once a frame: switches the microphone to match whether voice may be sent, sends what was
// captured, then reports levels when they are due.
void NetworkVoiceClient::Update() {
  State& s = *_state;
  auto channel = s.transmitting.lock();
  Microphone* mic = _options.microphone.get();
  const bool talk = _initialized && mic && s.encoder && !s.inputMuted && channel &&
                    channel->state() == VoiceConnectionState::Connected;
  if (talk && !s.micStarted) {
    s.micDevice = _options.microphoneDevice;
    if (s.micDevice.empty() && !mic->devices().empty()) s.micDevice = mic->devices().front();
    // The looping clip serves as a two-second ring, so Update has to come more often than that:
    // after 2.5 s the position has moved by only 0.5 s. If the start fails, the next Update tries
    // again.
    s.micClip = mic->Start(s.micDevice, true, 2, kSampleRate);
    s.micStarted = s.micClip != nullptr;
    s.micLast = 0;
    s.pending.clear();
  } else if (!talk && s.micStarted) {
    if (mic) mic->End(s.micDevice);
    s.micStarted = false;
    s.micClip.reset();
    s.pending.clear();
  }
  if (talk && s.micStarted) {
    const int length = s.micClip->samples();
    const int position = mic->GetPosition(s.micDevice);
    // The distance travelled round the ring: with length 100, last 90 and position 10 it is 20.
    // That is read as frames 90 to 99, then 0 to 9.
    int count = (position - s.micLast + length) % length;
    if (count > 0) {
      std::vector<float> fresh(static_cast<size_t>(count));
      const int first = std::min(count, length - s.micLast);
      s.micClip->GetData(std::span<float>(fresh.data(), size_t(first)), s.micLast);
      if (first < count)
        s.micClip->GetData(std::span<float>(fresh.data() + first, size_t(count - first)), 0);
      s.pending.insert(s.pending.end(), fresh.begin(), fresh.end());
      s.micLast = position;
    }
    unsigned char packet[kMaxOpusPacket];
    size_t at = 0;
    // Sends whole frames only. If a frame were 960 samples, 2000 pending would make two packets
    // and leave 80 for later.
    while (s.pending.size() - at >= size_t(kFrameSamples)) {
      const int bytes = opus_encode_float(s.encoder, s.pending.data() + at, kFrameSamples, packet,
                                          opus_int32(sizeof packet));
      at += size_t(kFrameSamples);
      // The position has already moved on, so a frame that fails to encode is skipped and not
      // tried forever.
      if (bytes <= 0) continue;
      // Finds the login that owns the transmitting channel. Sessions are compared by pointer,
      // because two accounts may be in a channel with the same address.
      for (auto& [name, session] : s.logins)
        for (auto& [uri, held] : session->channels())
          if (held == channel)
            session->Send(
                {{"op", "audio"}, {"channel", uri}, {"data", Hex(packet, size_t(bytes))}});
      ++s.framesSent;
    }
    // Removed in one go after the loop, which saves moving the remaining samples for every packet.
    s.pending.erase(s.pending.begin(), s.pending.begin() + std::ptrdiff_t(at));
  }

  // The levels of what was heard, as often as the sessions ask (ten times a second
  // unless told otherwise).
  const double now = engine::Time::realtimeSinceStartup();
  int perSecond = 0;
  // The fastest request sets the pace for all: sessions asking for 10 and 20 both report every
  // 0.05 s.
  for (auto& [name, session] : s.logins) perSecond = std::max(perSecond, session->frequency());
  const double every = 1.0 / std::max(1, perSecond > 0 ? perSecond : 10);
  // The tolerance lets a frame through that rounding puts a hair before the due time, instead of
  // waiting one more frame.
  if (s.lastReport >= 0 && now - s.lastReport < every - 1e-6) return;
  s.lastReport = now;
  for (auto& [name, session] : s.logins) {
    // A copy, because listeners may create or delete channels during the reports.
    auto channels = session->channels();
    for (auto& [uri, held] : channels) held->Report(every);
  }
}

// Builds the client from the registered services and registers it as the VoiceClient. Without a
// socket factory Login fails with "no web sockets"; without a microphone the client only listens.
// Initialize is left to the caller.
std::shared_ptr<NetworkVoiceClient> InstallNetworkVoiceClient(const std::string& baseUrl) {
  NetworkVoiceClient::Options options;
  options.baseUrl = baseUrl;
  while (!options.baseUrl.empty() && options.baseUrl.back() == '/') options.baseUrl.pop_back();
  options.sockets = Locator::Find<IWebSocketFactory>();
  options.microphone = Locator::Find<Microphone>();
  if (auto audio = Locator::Find<AudioSystem>()) options.output = audio->voiceOutput();
  auto client = std::make_shared<NetworkVoiceClient>(std::move(options));
  if (engine::Engine::HasCurrent()) {
    std::weak_ptr<NetworkVoiceClient> weak = client;
    // The weak pointer keeps the hook from holding the client alive. With no current engine there
    // is no hook, and Update has to be called by hand.
    engine::Engine::Current().AddUpdateHook([weak] {
      if (auto c = weak.lock()) c->Update();
    });
  }
  Locator::Set<VoiceClient>(client);
  return client;
}

}  // namespace services
