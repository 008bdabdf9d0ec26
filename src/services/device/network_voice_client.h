#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/device/voice_chat.h"

namespace services {

class IWebSocketFactory;
class Microphone;
class VoiceOutput;

// The voice client against the local server's voice service: one web socket per login
// session at the service's address, channels joined on it, the microphone's sound encoded
// with Opus in 20 ms frames and sent to the transmitting channel while the input is not
// muted, and the others' frames decoded into what this listener hears (nothing of a
// participant muted locally): each participant's sound is fed to the audio output as a
// stream of its own, and its speech and audio energy are reported. Socket callbacks are
// handed to the engine's main thread; Update (installed as a frame hook by
// InstallNetworkVoiceClient) moves the audio.
class NetworkVoiceClient final : public VoiceClient {
 public:
  struct Options {
    // The back end's address ("http://host:port"); a session's server path is taken
    // relative to it, as ws:// (or wss:// for https://).
    std::string baseUrl;
    std::shared_ptr<IWebSocketFactory> sockets;
    std::shared_ptr<Microphone> microphone;
    std::string microphoneDevice;  // empty: the microphone's first device
    // Where the participants are heard, one stream by participant key; none: they are
    // only measured.
    std::shared_ptr<VoiceOutput> output;
    // A participant is speaking while the RMS level of what is heard of it is above this.
    double speechThreshold = 0.01;
    // At most this many seconds of each participant's heard sound are kept.
    double keepHeardSeconds = 10;
  };
  static constexpr int kSampleRate = 48000;
  static constexpr int kFrameSamples = kSampleRate / 50;  // 20 ms

  explicit NetworkVoiceClient(Options options);
  ~NetworkVoiceClient() override;

  void Initialize() override;
  void Uninitialize() override;
  bool initialized() const override { return _initialized; }
  void SetDebugLocation(int value) override { _debugLocation = value; }
  std::shared_ptr<VoiceLoginSession> GetLoginSession(const VoiceAccountId& account) override;
  bool audioInputMuted() const override;
  void SetAudioInputMuted(bool muted) override;
  void GlobalCleanup() override;

  // One frame: capture, encode and send; report the heard levels.
  void Update();

  // What this listener heard of a participant (mono, kSampleRate), oldest first; empty
  // when nothing.
  std::vector<float> HeardAudio(const std::string& participantKey) const;
  // Opus frames sent so far.
  uint64_t framesSent() const;

  struct State;

 private:
  Options _options;
  bool _initialized = false;
  int _debugLocation = 0;
  std::shared_ptr<State> _state;
};

// Makes the network client for the back end at `baseUrl` with the Locator's web sockets,
// microphone and audio system's voice output, runs its Update from the current engine's
// frame loop and registers it as the VoiceClient.
std::shared_ptr<NetworkVoiceClient> InstallNetworkVoiceClient(const std::string& baseUrl);

}  // namespace services
