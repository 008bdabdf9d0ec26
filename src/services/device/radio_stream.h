#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {
class MainThreadQueue;
}

namespace services {

// Reads an internet radio stream over HTTP(S) with libcurl on its own thread, asking
// for the in-band song titles (the "icy-metaint" scheme: after every N bytes of audio,
// one length byte ×16 of "StreamTitle='...';" text). There is no sound device, so the
// audio bytes are only counted. Every report reaches the main thread through the
// engine's queue; none arrives once the stream is destroyed. Only http and https are
// followed, with TLS verified.
class RadioStream {
 public:
  struct Callbacks {
    std::function<void(const std::string& stationName)> connected;  // the server's icy-name
    std::function<void(const std::string& title)> title;            // each new song title
    std::function<void(int64_t bytes)> audio;                       // bytes since the last report
    std::function<void(const std::string& error)> failed;           // the stream ended on an error
    std::function<void()> ended;                                    // the server closed it
  };

  RadioStream(std::string url, Callbacks callbacks);
  ~RadioStream();  // stops the transfer and waits for its thread
  RadioStream(const RadioStream&) = delete;
  RadioStream& operator=(const RadioStream&) = delete;

  // The song title of one metadata block ("StreamTitle='Artist - Song';" gives
  // "Artist - Song"); empty when it has none.
  static std::string ParseStreamTitle(const std::string& block);

  struct Shared;  // between the owner and the transfer thread

 private:
  void Run();
  std::shared_ptr<Shared> _shared;
  std::thread _thread;
};

}  // namespace services
