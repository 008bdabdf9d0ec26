#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace services {

// The live sound of the voice chat on its way to the speaker. Each participant is a
// stream, fed with its decoded mono sound at kSampleRate as the frames arrive; a sound
// device takes the streams summed (Mix) at its own pace, from its own thread. A stream
// holds at most `maxQueuedSeconds`: when nobody takes (headless, or a stalled device) its
// oldest sound is dropped, so memory stays bounded and a device that resumes plays what
// is current. A stream starts to sound once it holds `startSeconds` (and again after it
// ran dry), so that frames arriving unevenly play without gaps. What each stream was fed
// and how much of it was played is recorded, for the tests and the headless front end.
class VoiceOutput {
 public:
  static constexpr int kSampleRate = 48000;

  struct Options {
    double maxQueuedSeconds = 0.5;
    double startSeconds = 0.06;
    // Of each stream's fed sound, this much is kept in its record.
    double keepSeconds = 10;
    // Streams beyond this many push out the one fed least recently.
    size_t maxStreams = 32;
  };

  // What reached the output of one stream.
  struct Record {
    uint64_t frames = 0;   // Feed calls with sound
    uint64_t samples = 0;  // samples fed
    uint64_t played = 0;   // samples a device took
    uint64_t dropped = 0;  // samples dropped unplayed (the queue was full, or ended)
    double sumSquares = 0;
    std::vector<float> recent;  // the last keepSeconds fed, oldest first
    // The RMS level of all the sound fed; 0 when none.
    double rms() const;
  };

  VoiceOutput() : VoiceOutput(Options{}) {}
  explicit VoiceOutput(Options options);

  // Queues the sound (-1..1, mono at kSampleRate) on the stream.
  void Feed(const std::string& stream, std::span<const float> pcm);
  // Drops what the stream still holds (the participant was muted or left); its record
  // stays.
  void End(const std::string& stream);
  // Fills `out` with the sounding streams summed, clipped to -1..1, silence where none
  // sounds; what is mixed leaves the queues. How many leading samples carry sound.
  size_t Mix(std::span<float> out);

  // Samples waiting on the stream.
  size_t queued(const std::string& stream) const;
  // The stream's record; an empty one for a stream never fed.
  Record record(const std::string& stream) const;
  // The streams recorded, by name.
  std::vector<std::string> streams() const;
  void Clear();

 private:
  struct Stream {
    std::deque<float> queue;
    bool sounding = false;
    uint64_t lastFed = 0;
    Record record;
    std::deque<float> recent;
  };

  Options _options;
  size_t _maxQueued;
  size_t _start;
  size_t _keep;
  mutable std::mutex _mutex;
  std::map<std::string, Stream> _streams;
  uint64_t _feeds = 0;
};

}  // namespace services
