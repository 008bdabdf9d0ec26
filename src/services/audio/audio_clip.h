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

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (samples per channel).
  int samples() const { return samples_; }
  float length() const { return frequency_ > 0 ? float(double(samples_) / frequency_) : 0.f; }
  double lengthSeconds() const { return frequency_ > 0 ? double(samples_) / frequency_ : 0.0; }
  bool hasData() const { return !data_.empty(); }

  // Copies interleaved values into the clip from frame `offsetSamples` on; false (and
  // nothing copied) when they do not fit or the clip holds no samples.
  bool SetData(std::span<const float> values, int offsetSamples);
  // Copies interleaved values out from frame `offsetSamples`; false when out of range.
  bool GetData(std::span<float> out, int offsetSamples) const;
  // All interleaved values (empty for a described clip).
  const std::vector<float>& data() const;

  // A clip fed by a live source (the microphone) brings itself up to date before it is
  // read, so readers see what was captured up to the current frame.
  void SetFeeder(std::function<void(AudioClip&)> feeder) { feeder_ = std::move(feeder); }
  // Direct access for the feeder.
  std::vector<float>& mutableData() { return data_; }

 private:
  AudioClip() = default;
  void Feed() const;

  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int samples_ = 0;
  std::vector<float> data_;
  std::function<void(AudioClip&)> feeder_;
};

}  // namespace services
