#include "services/audio/audio_clip.h"

#include <cmath>

namespace services {

std::shared_ptr<AudioClip> AudioClip::Describe(std::string name, float lengthSeconds, int frequency,
                                               int channels) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->frequency_ = frequency > 0 ? frequency : 44100;
  clip->channels_ = channels > 0 ? channels : 1;
  double frames = std::isfinite(lengthSeconds) && lengthSeconds > 0
                      ? std::llround(double(lengthSeconds) * clip->frequency_)
                      : 0.0;
  clip->samples_ = frames > 2e9 ? 2000000000 : int(frames);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = lengthSamples;
  clip->data_.assign(size_t(lengthSamples) * size_t(channels), 0.0f);
  return clip;
}

void AudioClip::Feed() const {
  if (feeder_) feeder_(const_cast<AudioClip&>(*this));
}

bool AudioClip::SetData(std::span<const float> values, int offsetSamples) {
  if (data_.empty() || offsetSamples < 0) return false;
  size_t start = size_t(offsetSamples) * size_t(channels_);
  if (start > data_.size() || values.size() > data_.size() - start) return false;
  std::copy(values.begin(), values.end(), data_.begin() + std::ptrdiff_t(start));
  return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  Feed();
  if (data_.empty() || offsetSamples < 0) return false;
  size_t start = size_t(offsetSamples) * size_t(channels_);
  if (start > data_.size() || out.size() > data_.size() - start) return false;
  std::copy_n(data_.begin() + std::ptrdiff_t(start), out.size(), out.begin());
  return true;
}

const std::vector<float>& AudioClip::data() const {
  Feed();
  return data_;
}

}  // namespace services
