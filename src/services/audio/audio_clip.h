#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace services {

// A sound: a name, a channel count, a rate and a length. Content clips are known by
// their length alone (the headless mixer never needs their samples); recordings and
// decoded voice notes carry their interleaved samples in -1..1.
class AudioClip {
 public:
  // A clip described by its length, without samples.
  static std::shared_ptr<AudioClip> Describe(std::string name, float lengthSeconds,
                                             int frequency = 44100, int channels = 1);
  // A clip of `lengthSamples` frames of silence, ready to be filled with SetData.
  // Null when a count is not positive.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency);

  const std::string& name() const { return _name; }
  int channels() const { return _channels; }
  int frequency() const { return _frequency; }
  // Frames (samples per channel).
  int samples() const { return _samples; }
  float length() const { return _frequency > 0 ? float(double(_samples) / _frequency) : 0.f; }
  double lengthSeconds() const { return _frequency > 0 ? double(_samples) / _frequency : 0.0; }
  bool hasData() const { return !_data.empty(); }

  // Copies interleaved values into the clip from frame `offsetSamples` on; false (and
  // nothing copied) when they do not fit or the clip holds no samples.
  bool SetData(std::span<const float> values, int offsetSamples);
  // Copies interleaved values out from frame `offsetSamples`; false when out of range.
  bool GetData(std::span<float> out, int offsetSamples) const;
  // All interleaved values (empty for a described clip).
  const std::vector<float>& data() const;

  // A clip fed by a live source (the microphone) brings itself up to date before it is
  // read, so readers see what was captured up to the current frame.
  void SetFeeder(std::function<void(AudioClip&)> feeder) { _feeder = std::move(feeder); }
  // Direct access for the feeder.
  std::vector<float>& mutableData() { return _data; }

 private:
  AudioClip() = default;
  void Feed() const;

  std::string _name;
  int _channels = 1;
  int _frequency = 44100;
  int _samples = 0;
  std::vector<float> _data;
  std::function<void(AudioClip&)> _feeder;
};

}  // namespace services
