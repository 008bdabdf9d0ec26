/*
 * Keeps playback state by reading the clock on demand instead of by a per-frame update: a running
 * source stores a timeline position and the time it was taken, and queries add what has elapsed
 * since. The clips of a list lie end to end on one timeline, and IndexAt turns a position on it
 * into a clip. A run's end is noticed only when something asks for the position, so even const
 * queries may settle the mutable state. Playback calls write records to the output, but a run that
 * simply ends writes none.
 */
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

// The listener is told first because the record is moved into the history afterwards; a listener
// that reads the history won't find the new record there yet.
void AudioOutput::Add(PlaybackRecord record) {
  if (_listener) _listener(record);
  _records.push_back(std::move(record));
  while (_records.size() > _capacity) _records.pop_front();
}

std::vector<std::string> AudioOutput::ClipsStarted(std::string_view source) const {
  std::vector<std::string> out;
  for (const auto& r : _records) {
    if (!source.empty() && r.source != source) continue;
    if (r.action == PlaybackAction::Play || r.action == PlaybackAction::OneShot)
      out.push_back(r.clip);
  }
  return out;
}

std::string AudioOutput::Describe() const {
  std::string out;
  char stamp[32];
  for (const auto& r : _records) {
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
    : _name(std::move(name)), _output(std::move(output)) {}

double AudioSource::Now() const {
  // Audio runs on real time: it neither slows with the time scale nor stops in a pause.
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
}

double AudioSource::Total() const {
  double total = 0;
  for (const auto& c : _clips) total += c ? c->lengthSeconds() : 0.0;
  return total;
}

// With clips of 2 and 3 seconds started at clock 10, clock 17 gives position 7: a looping source
// wraps to 2, the start of the second clip, while a non-looping one settles at 5. A looping list
// of zero length takes the settling branch, which avoids fmod by zero.
double AudioSource::Position() const {
  if (!_playing) return _basePos;
  double pos = _basePos + (Now() - _startedAt);
  double total = Total();
  if (_loop && total > 0) return std::fmod(pos, total);
  if (pos >= total) {
    // Ran to its end: settle as stopped at the end of the last clip.
    _playing = false;
    // Tells a finished run from a held position, so that Play restarts at 0 instead of at the end.
    _ended = true;
    _basePos = total;
    return total;
  }
  return pos;
}

// A boundary belongs to the following clip, and the last clip also takes positions at or past the
// end. For an empty list the returned 0 is no valid index, so callers check for clips first.
size_t AudioSource::IndexAt(double position, double* clipStart) const {
  double start = 0;
  for (size_t i = 0; i < _clips.size(); ++i) {
    double len = _clips[i] ? _clips[i]->lengthSeconds() : 0.0;
    if (position < start + len || i + 1 == _clips.size()) {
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
  if (!_output) return;
  PlaybackRecord r;
  r.at = Now();
  r.source = _name;
  r.action = action;
  r.clip = clip;
  r.group = std::move(group);
  r.volume = _volume * volumeScale;
  r.audible = !_mute && r.volume > 0;
  _output->Add(std::move(r));
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  std::vector<std::shared_ptr<AudioClip>> list;
  if (clip) list.push_back(std::move(clip));
  SetPlaylist(std::move(list));
}

void AudioSource::SetPlaylist(std::vector<std::shared_ptr<AudioClip>> clips) {
  // A new clip takes the source back to rest, as a player changing its record would.
  _playing = _paused = _ended = false;
  _basePos = 0;
  _clips.clear();
  for (auto& c : clips)
    if (c) _clips.push_back(std::move(c));
}

std::shared_ptr<AudioClip> AudioSource::clip() const {
  if (_clips.empty()) return nullptr;
  return _clips[IndexAt(Position(), nullptr)];
}

void AudioSource::SetLoop(bool loop) {
  if (loop == _loop) return;
  // Keep the audible position continuous across the change.
  double pos = Position();
  _loop = loop;
  _basePos = pos;
  _startedAt = Now();
}

void AudioSource::SetVolume(float volume) {
  _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::Play() {
  if (_clips.empty()) return;
  // Reading the position first may settle a finished run and set _ended, which the next test
  // depends on.
  double pos = Position();
  if (_playing || _ended) pos = 0;
  _basePos = pos;
  _startedAt = Now();
  _playing = true;
  _paused = _ended = false;
  Record(PlaybackAction::Play, _clips[IndexAt(pos, nullptr)]->name());
}

void AudioSource::Stop() {
  // Activity and current clip are taken before the reset; afterwards the record would name the
  // first clip of the list.
  bool wasActive = isPlaying() || _paused || !_oneShots.empty();
  auto current = clip();
  _playing = _paused = _ended = false;
  _basePos = 0;
  _oneShots.clear();
  if (wasActive) Record(PlaybackAction::Stop, current ? current->name() : std::string());
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  _basePos = Position();
  _playing = false;
  _paused = true;
  Record(PlaybackAction::Pause, clip() ? clip()->name() : std::string());
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  _playing = true;
  // Only the clock anchor moves, so the pause isn't counted: paused at 4 and resumed at clock 20,
  // the position at clock 21 is 5.
  _startedAt = Now();
  Record(PlaybackAction::Resume, clip() ? clip()->name() : std::string());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale,
                              std::string group) {
  if (!clip) return;
  Record(PlaybackAction::OneShot, clip->name(), std::move(group), volumeScale);
  ActiveOneShots();  // prune the finished ones
  _oneShots.push_back({std::move(clip), Now()});
}

bool AudioSource::isPlaying() const {
  Position();
  return _playing;
}

float AudioSource::time() const {
  if (_clips.empty()) return 0;
  double pos = Position();
  double start = 0;
  IndexAt(pos, &start);
  return float(pos - start);
}

// Seeks within the current clip, not the whole list: with clips of 2 and 3 seconds at position 4,
// a time of 1 moves to position 3. Clearing _ended lets Play continue from there.
void AudioSource::SetTime(float seconds) {
  if (_clips.empty() || !std::isfinite(seconds)) return;
  double start = 0;
  size_t index = IndexAt(Position(), &start);
  double len = _clips[index]->lengthSeconds();
  _basePos = start + std::clamp(double(seconds), 0.0, len);
  _ended = false;
  if (_playing) _startedAt = Now();
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::ActiveOneShots() const {
  double now = Now();
  std::erase_if(_oneShots,
                [&](const OneShot& s) { return now - s.startedAt >= s.clip->lengthSeconds(); });
  std::vector<std::shared_ptr<AudioClip>> out;
  for (const auto& s : _oneShots) out.push_back(s.clip);
  return out;
}

}  // namespace services
