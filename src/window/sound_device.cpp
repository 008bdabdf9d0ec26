#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>
#include <vector>

#include "services/audio/audio_system.h"
#include "services/audio/voice_output.h"
#include "services/locator.h"
#include "window/window.h"

namespace window {

namespace {

// The voice chat's rate, so that its streams mix in without resampling.
constexpr int kRate = services::VoiceOutput::kSampleRate;

struct Voice {
  std::string source;
  std::vector<float> samples;  // mono at kRate
  size_t position = 0;
  float volume = 1;
};

// The clip's samples mixed down to mono at the device's rate.
std::vector<float> Samples(const services::AudioClip& clip) {
  std::vector<float> out;
  const auto& data = clip.data();
  const int channels = std::max(1, clip.channels());
  if (data.empty() || clip.frequency() <= 0) return out;
  const double step = double(clip.frequency()) / kRate;
  const size_t frames = data.size() / size_t(channels);
  for (double at = 0; size_t(at) < frames; at += step) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += data[size_t(at) * size_t(channels) + size_t(c)];
    out.push_back(sum / float(channels));
  }
  return out;
}

// A short tone in place of an effect whose samples the content does not carry: its pitch
// from the clip's name, its length the clip's (at most a quarter of a second).
std::vector<float> Tone(const services::AudioClip& clip) {
  uint32_t h = 2166136261u;
  for (unsigned char c : clip.name()) h = (h ^ c) * 16777619u;
  const double freq = 330 + double(h % 500);
  const double seconds = std::clamp(clip.lengthSeconds(), 0.05, 0.25);
  const size_t n = size_t(seconds * kRate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double envelope = std::exp(-t * 14) * std::min(1.0, t * 400);
    out[i] = float(0.18 * envelope * std::sin(2 * M_PI * freq * t));
  }
  return out;
}

}  // namespace

struct SoundDevice::Impl {
  SDL_AudioDeviceID device = 0;
  std::shared_ptr<services::AudioSystem> audio;
  std::shared_ptr<services::VoiceOutput> voiceChat;
  std::mutex mutex;
  std::vector<Voice> voices;
  std::vector<float> speech;  // the voice chat's mix of one callback (the audio thread's)

  static void Mix(void* self, Uint8* stream, int bytes) {
    auto& m = *static_cast<Impl*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const size_t frames = size_t(bytes) / (2 * sizeof(float));
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(m.mutex);
    for (Voice& v : m.voices)
      for (size_t i = 0; i < frames && v.position < v.samples.size(); ++i, ++v.position) {
        const float s = v.samples[v.position] * v.volume;
        out[2 * i] += s;
        out[2 * i + 1] += s;
      }
    std::erase_if(m.voices, [](const Voice& v) { return v.position >= v.samples.size(); });
    if (m.voiceChat) {
      // The participants' streams take what they hold; one that is behind stays silent.
      if (m.speech.size() < frames) m.speech.resize(frames);
      const size_t n = m.voiceChat->Mix(std::span<float>(m.speech.data(), frames));
      for (size_t i = 0; i < n; ++i) {
        out[2 * i] += m.speech[i];
        out[2 * i + 1] += m.speech[i];
      }
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  void Heard(const services::PlaybackRecord& r) {
    using services::PlaybackAction;
    if (r.action == PlaybackAction::Stop || r.action == PlaybackAction::Pause) {
      std::lock_guard lock(mutex);
      std::erase_if(voices, [&](const Voice& v) { return v.source == r.source; });
      return;
    }
    if (r.action != PlaybackAction::Play && r.action != PlaybackAction::OneShot) return;
    if (!r.audible) return;  // muted, or at no volume: the preferences say so
    auto clip = audio->FindClip(r.clip);
    if (!clip) return;
    Voice v;
    v.source = r.source;
    v.volume = std::clamp(r.volume, 0.0f, 1.0f);
    if (clip->hasData()) {
      v.samples = Samples(*clip);
    } else if (r.source != audio->music().name()) {
      v.samples = Tone(*clip);
    }
    // Music the content holds no samples for stays silent: a tone for minutes is no music.
    if (v.samples.empty()) return;
    std::lock_guard lock(mutex);
    if (r.action == PlaybackAction::Play)
      std::erase_if(voices, [&](const Voice& old) { return old.source == r.source; });
    voices.push_back(std::move(v));
  }

  ~Impl() {
    if (audio) audio->output().SetListener(nullptr);
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last one out ends SDL, and with it what SDL set up (its message bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string* error) {
  auto audio = services::Locator::Find<services::AudioSystem>();
  if (!audio) {
    if (error) *error = "no audio system";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SoundDevice> d(new SoundDevice());
  d->_impl = std::make_unique<Impl>();
  Impl& m = *d->_impl;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Impl::Mix;
  want.userdata = &m;
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!m.device) {
    if (error) *error = std::string("no sound device: ") + SDL_GetError();
    return nullptr;
  }
  m.audio = audio;
  {
    std::lock_guard lock(m.mutex);
    m.voiceChat = audio->voiceOutput();
    m.speech.resize(have.samples);  // a callback's frames: the audio thread need not allocate
  }
  Impl* self = &m;
  audio->output().SetListener([self](const services::PlaybackRecord& r) { self->Heard(r); });
  SDL_PauseAudioDevice(m.device, 0);
  return d;
}

SoundDevice::~SoundDevice() = default;

}  // namespace window
