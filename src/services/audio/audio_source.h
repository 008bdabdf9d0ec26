#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/audio/audio_clip.h"

namespace services {

enum class PlaybackAction { Play, OneShot, Stop, Pause, Resume };
std::string_view PlaybackActionName(PlaybackAction action);

// One thing that happened on a source, stamped with the engine's real-time clock.
struct PlaybackRecord {
  double at = 0;
  std::string source;
  PlaybackAction action = PlaybackAction::Play;
  std::string clip;
  std::string group;  // the group a random effect was drawn from, else empty
  float volume = 1;
  bool audible = true;  // false when the source was muted or silent
};

// What the sources of one mixer did, in order: there is no sound device, so this is
// what tests and the headless front end read to know what was heard. Keeps the latest
// `capacity` records.
class AudioOutput {
 public:
  explicit AudioOutput(size_t capacity = 10000) : _capacity(capacity) {}
  void Add(PlaybackRecord record);
  const std::deque<PlaybackRecord>& records() const { return _records; }
  // Clips started (played or one-shot) on a source, in order; all sources when empty.
  std::vector<std::string> ClipsStarted(std::string_view source = {}) const;
  // One line per record ("12.500 effects OneShot TrickWin"), for logs and dumps.
  std::string Describe() const;
  void Clear() { _records.clear(); }
  // Told of every record as it is added (a sound device that plays what is recorded);
  // recording goes on as before. An empty function removes it.
  void SetListener(std::function<void(const PlaybackRecord&)> listener) {
    _listener = std::move(listener);
  }

 private:
  size_t _capacity;
  std::function<void(const PlaybackRecord&)> _listener;
  std::deque<PlaybackRecord> _records;
};

// A playback channel whose state follows the engine's real-time clock: started at a
// time, its position is how long it has played since, so tests on the manual clock see
// exact positions. It plays one clip or a list of clips back to back; with `loop` it
// starts over after the last. A clip that ran to its end leaves the source stopped
// with its position at the end, until it is played, stopped or moved again.
class AudioSource {
 public:
  AudioSource(std::string name, std::shared_ptr<AudioOutput> output);

  const std::string& name() const { return _name; }

  void SetClip(std::shared_ptr<AudioClip> clip);
  void SetPlaylist(std::vector<std::shared_ptr<AudioClip>> clips);
  // The clip at the current position (the first of the list when stopped at 0).
  std::shared_ptr<AudioClip> clip() const;

  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool mute() const { return _mute; }
  void SetMute(bool mute) { _mute = mute; }

  // Starts from the current position (0 after Stop or a finished run); a source that is
  // already playing starts over from the beginning.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // An overlapping play of a clip that leaves the source's own clip alone.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f,
                   std::string group = {});

  bool isPlaying() const;
  bool isPaused() const { return _paused; }
  // Position in the current clip, seconds.
  float time() const;
  void SetTime(float seconds);
  // One-shots still sounding.
  std::vector<std::shared_ptr<AudioClip>> ActiveOneShots() const;

 private:
  double Now() const;
  double Total() const;
  // Position on the whole list's timeline, settling a finished run.
  double Position() const;
  size_t IndexAt(double position, double* clipStart) const;
  void Record(PlaybackAction action, const std::string& clip, std::string group = {},
              float volumeScale = 1.0f);

  std::string _name;
  std::shared_ptr<AudioOutput> _output;
  std::vector<std::shared_ptr<AudioClip>> _clips;
  bool _loop = false;
  float _volume = 1;
  bool _mute = false;

  mutable bool _playing = false;
  bool _paused = false;
  mutable bool _ended = false;
  double _startedAt = 0;        // clock when the current run (re)started
  mutable double _basePos = 0;  // timeline position at _startedAt (or held when not playing)

  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    double startedAt;
  };
  mutable std::vector<OneShot> _oneShots;
};

}  // namespace services
