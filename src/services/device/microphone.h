#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/audio/audio_clip.h"

namespace services {

// The phone's microphones. Start hands back a clip of `lengthSec` seconds that fills as
// the recording runs (from the start again when looping); the position is the frame
// the next captured sample goes to.
class Microphone {
 public:
  virtual ~Microphone() = default;
  virtual std::vector<std::string> devices() const = 0;
  // Null when the device is unknown or the arguments are not positive.
  virtual std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSec,
                                           int frequency) = 0;
  virtual void End(std::string_view device) = 0;
  virtual bool IsRecording(std::string_view device) const = 0;
  virtual int GetPosition(std::string_view device) const = 0;
};

// A microphone without hardware: what it "hears" is a sound given to it (a WAV file's
// samples in tests, silence otherwise), captured at the engine's real-time rate, so a
// recording of 12.6 s on the manual clock holds 12.6 s of that sound.
class SimulatedMicrophone final : public Microphone {
 public:
  explicit SimulatedMicrophone(std::vector<std::string> devices = {"Built-in Microphone"});

  // Mono values in -1..1 at `frequency` Hz, repeated when the recording is longer.
  void SetInput(std::vector<float> mono, int frequency);
  // Reads a 16-bit PCM WAV file as the input (channels are mixed down); false on error.
  bool SetInputFromWav(const std::string& path, std::string* error = nullptr);

  std::vector<std::string> devices() const override { return _devices; }
  std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSec,
                                   int frequency) override;
  void End(std::string_view device) override;
  bool IsRecording(std::string_view device) const override;
  int GetPosition(std::string_view device) const override;

  std::vector<std::string> calls;  // "Start <device>", "End <device>"

 private:
  struct Capture {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool recording = false;
    double startedAt = 0;
    int64_t written = 0;  // frames captured so far (beyond the clip's length when looping)
  };
  struct State {
    std::vector<float> input;
    int inputRate = 44100;
    std::map<std::string, Capture, std::less<>> captures;
  };
  static double Now();
  static void Catch(State& state, Capture& capture);
  std::vector<std::string> _devices;
  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace services
