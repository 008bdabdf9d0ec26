/*
 * Creates sound clips and copies interleaved samples in and out of them. Describe leaves the
 * sample buffer empty, while Create fills it with silence; reads run the feeder first, if there is
 * one.
 */
#include "services/audio/audio_clip.h"

#include <cmath>

namespace services {

std::shared_ptr<AudioClip> AudioClip::Describe(std::string name, float lengthSeconds, int frequency,
                                               int channels) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->_name = std::move(name);
  clip->_frequency = frequency > 0 ? frequency : 44100;
  clip->_channels = channels > 0 ? channels : 1;
  // 2.5 seconds at 44100 Hz gives 110250 frames; a length that is not finite or positive gives 0.
  double frames = std::isfinite(lengthSeconds) && lengthSeconds > 0
                      ? std::llround(double(lengthSeconds) * clip->_frequency)
                      : 0.0;
  clip->_samples = frames > 2e9 ? 2000000000 : int(frames);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->_name = std::move(name);
  clip->_channels = channels;
  clip->_frequency = frequency;
  clip->_samples = lengthSamples;
  clip->_data.assign(size_t(lengthSamples) * size_t(channels), 0.0f);
  return clip;
}

// The feeder should write through mutableData: calling GetData or data from it would run the
// feeder again without end.
void AudioClip::Feed() const {
  if (_feeder) _feeder(const_cast<AudioClip&>(*this));
}

bool AudioClip::SetData(std::span<const float> values, int offsetSamples) {
  if (_data.empty() || offsetSamples < 0) return false;
  size_t start = size_t(offsetSamples) * size_t(_channels);
  // Testing start first keeps the subtraction from wrapping. Offsets count frames, so frame 10 of
  // a stereo clip starts at value 20.
  if (start > _data.size() || values.size() > _data.size() - start) return false;
  std::copy(values.begin(), values.end(), _data.begin() + std::ptrdiff_t(start));
  return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  // Feeding comes before the checks because the feeder may resize the samples.
  Feed();
  if (_data.empty() || offsetSamples < 0) return false;
  size_t start = size_t(offsetSamples) * size_t(_channels);
  if (start > _data.size() || out.size() > _data.size() - start) return false;
  std::copy_n(_data.begin() + std::ptrdiff_t(start), out.size(), out.begin());
  return true;
}

const std::vector<float>& AudioClip::data() const {
  Feed();
  return _data;
}

}  // namespace services
