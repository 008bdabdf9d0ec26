#include "services/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"

namespace services {

std::string_view PlaybackActionName(PlaybackAction action) {
  switch (action) {
    case PlaybackAction::Play:
      return "Play";
    case PlaybackAction::OneShot:
      return "OneShot";
    case PlaybackAction::Stop:
      return "Stop";
    case PlaybackAction::Pause:
      return "Pause";
    case PlaybackAction::Resume:
      return "Resume";
  }
  return "?";
}

void AudioOutput::Add(PlaybackRecord record) {
  records_.push_back(std::move(record));
  while (records_.size() > capacity_) records_.pop_front();
}

std::vector<std::string> AudioOutput::ClipsStarted(std::string_view source) const {
  std::vector<std::string> out;
  for (const auto& r : records_) {
    if (!source.empty() && r.source != source) continue;
    if (r.action == PlaybackAction::Play || r.action == PlaybackAction::OneShot)
      out.push_back(r.clip);
  }
  return out;
}

std::string AudioOutput::Describe() const {
  std::string out;
  char stamp[32];
  for (const auto& r : records_) {
    std::snprintf(stamp, sizeof stamp, "%.3f ", r.at);
    out += stamp;
    out += r.source;
    out += ' ';
    out += PlaybackActionName(r.action);
    if (!r.clip.empty()) out += ' ' + r.clip;
    if (!r.group.empty()) out += " (" + r.group + ")";
    if (!r.audible) out += " [silent]";
    out += '\n';
  }
  return out;
}

AudioSource::AudioSource(std::string name, std::shared_ptr<AudioOutput> output)
    : name_(std::move(name)), output_(std::move(output)) {}

double AudioSource::Now() const {
  // Audio runs on real time: it neither slows with the time scale nor stops in a pause.
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
}

double AudioSource::Total() const {
  double total = 0;
  for (const auto& c : clips_) total += c ? c->lengthSeconds() : 0.0;
  return total;
}

double AudioSource::Position() const {
  if (!playing_) return basePos_;
  double pos = basePos_ + (Now() - startedAt_);
  double total = Total();
  if (loop_ && total > 0) return std::fmod(pos, total);
  if (pos >= total) {
    // Ran to its end: settle as stopped at the end of the last clip.
    playing_ = false;
    ended_ = true;
    basePos_ = total;
    return total;
  }
  return pos;
}

size_t AudioSource::IndexAt(double position, double* clipStart) const {
  double start = 0;
  for (size_t i = 0; i < clips_.size(); ++i) {
    double len = clips_[i] ? clips_[i]->lengthSeconds() : 0.0;
    if (position < start + len || i + 1 == clips_.size()) {
      if (clipStart) *clipStart = start;
      return i;
    }
    start += len;
  }
  if (clipStart) *clipStart = 0;
  return 0;
}

void AudioSource::Record(PlaybackAction action, const std::string& clip, std::string group,
                         float volumeScale) {
  if (!output_) return;
  PlaybackRecord r;
  r.at = Now();
  r.source = name_;
  r.action = action;
  r.clip = clip;
  r.group = std::move(group);
  r.volume = volume_ * volumeScale;
  r.audible = !mute_ && r.volume > 0;
  output_->Add(std::move(r));
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  std::vector<std::shared_ptr<AudioClip>> list;
  if (clip) list.push_back(std::move(clip));
  SetPlaylist(std::move(list));
}

void AudioSource::SetPlaylist(std::vector<std::shared_ptr<AudioClip>> clips) {
  // A new clip takes the source back to rest, as a player changing its record would.
  playing_ = paused_ = ended_ = false;
  basePos_ = 0;
  clips_.clear();
  for (auto& c : clips)
    if (c) clips_.push_back(std::move(c));
}

std::shared_ptr<AudioClip> AudioSource::clip() const {
  if (clips_.empty()) return nullptr;
  return clips_[IndexAt(Position(), nullptr)];
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  // Keep the audible position continuous across the change.
  double pos = Position();
  loop_ = loop;
  basePos_ = pos;
  startedAt_ = Now();
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::Play() {
  if (clips_.empty()) return;
  double pos = Position();
  if (playing_ || ended_) pos = 0;
  basePos_ = pos;
  startedAt_ = Now();
  playing_ = true;
  paused_ = ended_ = false;
  Record(PlaybackAction::Play, clips_[IndexAt(pos, nullptr)]->name());
}

void AudioSource::Stop() {
  bool wasActive = isPlaying() || paused_ || !oneShots_.empty();
  auto current = clip();
  playing_ = paused_ = ended_ = false;
  basePos_ = 0;
  oneShots_.clear();
  if (wasActive) Record(PlaybackAction::Stop, current ? current->name() : std::string());
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  basePos_ = Position();
  playing_ = false;
  paused_ = true;
  Record(PlaybackAction::Pause, clip() ? clip()->name() : std::string());
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  startedAt_ = Now();
  Record(PlaybackAction::Resume, clip() ? clip()->name() : std::string());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale,
                              std::string group) {
  if (!clip) return;
  Record(PlaybackAction::OneShot, clip->name(), std::move(group), volumeScale);
  ActiveOneShots();  // prune the finished ones
  oneShots_.push_back({std::move(clip), Now()});
}

bool AudioSource::isPlaying() const {
  Position();
  return playing_;
}

float AudioSource::time() const {
  if (clips_.empty()) return 0;
  double pos = Position();
  double start = 0;
  IndexAt(pos, &start);
  return float(pos - start);
}

void AudioSource::SetTime(float seconds) {
  if (clips_.empty() || !std::isfinite(seconds)) return;
  double start = 0;
  size_t index = IndexAt(Position(), &start);
  double len = clips_[index]->lengthSeconds();
  basePos_ = start + std::clamp(double(seconds), 0.0, len);
  ended_ = false;
  if (playing_) startedAt_ = Now();
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::ActiveOneShots() const {
  double now = Now();
  std::erase_if(oneShots_,
                [&](const OneShot& s) { return now - s.startedAt >= s.clip->lengthSeconds(); });
  std::vector<std::shared_ptr<AudioClip>> out;
  for (const auto& s : oneShots_) out.push_back(s.clip);
  return out;
}

}  // namespace services
