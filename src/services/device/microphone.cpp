/*
 * Stands in for microphone hardware by computing what would have been recorded by now whenever
 * somebody looks. No thread or timer fills the clip: Start notes the time, and later calls let
 * Catch copy the frames that have come due. The clip's feeder, End, IsRecording and GetPosition
 * all go through Catch, so they agree on how far the recording has come. Input and captures sit in
 * one shared State, which the feeders reach through weak pointers.
 */
#include "services/device/microphone.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "services/media/wav.h"

namespace services {

SimulatedMicrophone::SimulatedMicrophone(std::vector<std::string> devices)
    : _devices(std::move(devices)) {}

double SimulatedMicrophone::Now() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
}

// Captures already running go on with the new sound; frames they have written stay as they are.
void SimulatedMicrophone::SetInput(std::vector<float> mono, int frequency) {
  _state->input = std::move(mono);
  _state->inputRate = frequency > 0 ? frequency : 44100;
}

// On failure the previous input stays in place.
bool SimulatedMicrophone::SetInputFromWav(const std::string& path, std::string* error) {
  auto pcm = media::ReadWavFile(path, error);
  if (!pcm) return false;
  std::vector<float> mono(pcm->frames());
  for (size_t f = 0; f < mono.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < pcm->channels; ++c)
      sum += media::Pcm16ToFloat(pcm->samples[f * size_t(pcm->channels) + size_t(c)]);
    // Averaging keeps the mix within range: 0.5 left and -0.1 right give 0.2.
    mono[f] = sum / float(pcm->channels);
  }
  SetInput(std::move(mono), pcm->sampleRate);
  return true;
}

// Brings the capture up to the current time: every frame due since the last catch-up is
// taken from the input (resampled by nearest sample) into the clip.
void SimulatedMicrophone::Catch(State& state, Capture& capture) {
  if (!capture.recording || !capture.clip) return;
  const int rate = capture.clip->frequency();
  const int length = capture.clip->samples();
  // The small addition absorbs rounding: 0.29 s at 100 Hz multiplies to 28.999999999999996 and
  // must count as 29 frames.
  int64_t due = int64_t(std::floor((Now() - capture.startedAt) * rate + 1e-6));
  if (!capture.loop) due = std::min<int64_t>(due, length);
  auto& data = capture.clip->mutableData();
  // When looping, only the last buffer's worth of frames can still be in the clip.
  for (int64_t f = std::max(capture.written, due - length); f < due; ++f) {
    float value = 0;
    if (!state.input.empty()) {
      // With input at 22050 Hz and a clip at 44100 Hz, frames 0 and 1 read sample 0, frames 2 and
      // 3 sample 1.
      size_t at = size_t(double(f) * state.inputRate / rate) % state.input.size();
      value = state.input[at];
    }
    data[size_t(f % length)] = value;
  }
  capture.written = std::max(capture.written, due);
  // A buffer that is full and not looping ends the recording by itself.
  if (!capture.loop && capture.written >= length) capture.recording = false;
}

std::shared_ptr<AudioClip> SimulatedMicrophone::Start(std::string_view device, bool loop,
                                                      int lengthSec, int frequency) {
  calls.push_back("Start " + std::string(device));
  if (std::find(_devices.begin(), _devices.end(), device) == _devices.end()) return nullptr;
  if (lengthSec <= 0 || frequency <= 0) return nullptr;
  auto clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  Capture capture;
  capture.clip = clip;
  capture.loop = loop;
  capture.recording = true;
  capture.startedAt = Now();
  _state->captures[std::string(device)] = capture;
  std::weak_ptr<State> weak = _state;
  std::string name(device);
  // The state owns the clip and the clip owns this feeder, so a strong pointer here would keep
  // both alive for good. The clip comparison stops an older clip from filling once Start has
  // replaced its capture.
  clip->SetFeeder([weak, name](AudioClip& c) {
    auto state = weak.lock();
    if (!state) return;
    auto it = state->captures.find(name);
    if (it != state->captures.end() && it->second.clip.get() == &c) Catch(*state, it->second);
  });
  return clip;
}

void SimulatedMicrophone::End(std::string_view device) {
  calls.push_back("End " + std::string(device));
  auto it = _state->captures.find(device);
  if (it == _state->captures.end()) return;
  // Catch skips a stopped capture, so the last frames must be taken before the flag is cleared.
  Catch(*_state, it->second);
  it->second.recording = false;
}

bool SimulatedMicrophone::IsRecording(std::string_view device) const {
  auto it = _state->captures.find(device);
  if (it == _state->captures.end()) return false;
  Catch(*_state, it->second);
  return it->second.recording;
}

int SimulatedMicrophone::GetPosition(std::string_view device) const {
  auto it = _state->captures.find(device);
  if (it == _state->captures.end() || !it->second.clip) return 0;
  Catch(*_state, it->second);
  const auto& cap = it->second;
  if (!cap.recording) return 0;
  return int(cap.written % cap.clip->samples());
}

}  // namespace services
