#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "services/device/radio_stream.h"

namespace services {

struct RadioStation {
  std::string name;
  std::string url;
  std::string genre;
  float rating = 0;  // 0..5
  std::string iconUrl;
  std::string description;
  bool operator==(const RadioStation&) const = default;
};

struct RadioRecord {
  std::string title;
  std::string artist;
  std::string iconUrl;
  std::string musicServiceUrl;
  std::string lyricsUrl;
  bool operator==(const RadioRecord&) const = default;
};

// Texts match case-insensitively anywhere: `stations` in a station's name, genre or
// address, `names` in its name, `genres` in its genre; the rating bounds are inclusive.
struct RadioFilter {
  std::string stations;
  std::string names;
  std::string genres;
  float ratingMin = 0;
  float ratingMax = 5;
};

enum class RadioState { Stopped, Buffering, Playing };

// The streaming-radio player: a station set narrowed by a filter, one station playing
// at a time, and the events the radio screen follows.
class RadioPlayer {
 public:
  virtual ~RadioPlayer() = default;
  virtual void SetStations(std::vector<RadioStation> stations) = 0;
  virtual const std::vector<RadioStation>& stations() const = 0;
  virtual std::vector<RadioStation> FilteredStations() const = 0;
  virtual void SetFilter(const RadioFilter& filter) = 0;
  virtual const RadioFilter& filter() const = 0;

  virtual void Play() = 0;  // the current station of the filtered list
  virtual void PlayUrl(const std::string& url) = 0;
  virtual void Stop() = 0;
  virtual void Next() = 0;
  virtual void Previous() = 0;

  virtual RadioState state() const = 0;
  virtual std::optional<RadioStation> currentStation() const = 0;
  virtual std::optional<RadioRecord> currentRecord() const = 0;
  virtual int64_t downloadedBytes() const = 0;
  virtual double stationPlayTime() const = 0;

  engine::Event<RadioStation> playbackStart;
  engine::Event<std::optional<RadioStation>> playbackEnd;
  engine::Event<RadioStation, float> playTimeUpdate;
  engine::Event<RadioStation, float> bufferingProgress;
  engine::Event<RadioStation, std::string> errorInfo;
  engine::Event<> providerReady;
  engine::Event<RadioStation, RadioRecord> recordChange;
  engine::Event<RadioStation, RadioRecord, float> recordPlayTimeUpdate;
  engine::Event<RadioStation, RadioRecord, float> nextRecordDelayUpdate;
  engine::Event<> filterChange;
};

// No sound leaves this machine: the player keeps its state on the engine's real-time
// clock and raises the play-time events from Update (once a frame). With `stream` on it
// reads the station's address (RadioStream) for its song titles, byte count and errors,
// buffering until the first audio arrives; without, playback starts at once and tests
// announce songs, buffering and errors as a stream would.
class HeadlessRadioPlayer final : public RadioPlayer {
 public:
  explicit HeadlessRadioPlayer(bool stream = false);
  ~HeadlessRadioPlayer() override;

  void SetStations(std::vector<RadioStation> stations) override;
  const std::vector<RadioStation>& stations() const override { return _stations; }
  std::vector<RadioStation> FilteredStations() const override;
  void SetFilter(const RadioFilter& filter) override;
  const RadioFilter& filter() const override { return _filter; }

  void Play() override;
  void PlayUrl(const std::string& url) override;
  void Stop() override;
  void Next() override;
  void Previous() override;

  RadioState state() const override { return _state; }
  std::optional<RadioStation> currentStation() const override { return _current; }
  std::optional<RadioRecord> currentRecord() const override { return _record; }
  int64_t downloadedBytes() const override { return _bytes; }
  double stationPlayTime() const override;

  // Once a frame: raises the play-time updates while playing.
  void Update();

  // What a stream reports.
  void DeliverRecord(const RadioRecord& record);
  void DeliverBuffering(float progress);
  void DeliverError(const std::string& info);
  void AddDownloaded(int64_t bytes) { _bytes += bytes; }

  // "Artist - Song" as a record; a title without the separator is the song alone.
  static RadioRecord RecordFromTitle(const std::string& title);

  std::vector<std::string> calls;  // "Play <name>", "Stop", "Next", "Previous"

 private:
  static double Now();
  static bool Matches(const RadioStation& s, const RadioFilter& f);
  void Start(const RadioStation& station);

  void OpenStream(const RadioStation& station);

  bool _streamAudio;
  std::unique_ptr<RadioStream> _stream;
  std::vector<RadioStation> _stations;
  RadioFilter _filter;
  size_t _index = 0;
  RadioState _state = RadioState::Stopped;
  std::optional<RadioStation> _current;
  std::optional<RadioRecord> _record;
  double _startedAt = 0, _recordStartedAt = 0;
  int64_t _bytes = 0;
};

}  // namespace services
