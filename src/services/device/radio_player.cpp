/*
 * Runs a radio player without sound: a filter narrows the stations, an index picks one from the
 * narrowed list, and Start makes it current. Without streaming, or for a station with no address,
 * playback begins at once; otherwise the player buffers until the stream's connected callback. The
 * stream's titles and errors go through the same Deliver methods that tests can call. Setting
 * stations or a filter resets the index but leaves a playing station alone.
 */
#include "services/device/radio_player.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace services {
namespace {

bool Contains(const std::string& hay, const std::string& needle) {
  // std::search on an empty text returns its end even for an empty needle, which would read as no
  // match; this return keeps an unset filter matching a station that has, say, no genre.
  if (needle.empty()) return true;
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != hay.end();
}

}  // namespace

HeadlessRadioPlayer::HeadlessRadioPlayer(bool stream) : _streamAudio(stream) {}

HeadlessRadioPlayer::~HeadlessRadioPlayer() = default;

RadioRecord HeadlessRadioPlayer::RecordFromTitle(const std::string& title) {
  RadioRecord r;
  // Splits at the first separator: "A - B - C" gives artist "A" and title "B - C".
  auto sep = title.find(" - ");
  if (sep == std::string::npos) {
    r.title = title;
  } else {
    r.artist = title.substr(0, sep);
    r.title = title.substr(sep + 3);
  }
  return r;
}

void HeadlessRadioPlayer::OpenStream(const RadioStation& station) {
  RadioStream::Callbacks cb;
  cb.connected = [this](const std::string&) {
    if (_state != RadioState::Buffering || !_current) return;
    _state = RadioState::Playing;
    // Restarts the clocks set in Start, so the time spent buffering does not count as play time.
    _startedAt = _recordStartedAt = Now();
    playbackStart.Invoke(*_current);
  };
  cb.title = [this](const std::string& title) { DeliverRecord(RecordFromTitle(title)); };
  cb.audio = [this](int64_t bytes) { AddDownloaded(bytes); };
  cb.failed = [this](const std::string& error) {
    DeliverError(error);
    // Stop destroys the stream from inside its own callback; the queued report holds the shared
    // state, so this callback stays alive meanwhile.
    Stop();
  };
  cb.ended = [this] { Stop(); };
  _stream = std::make_unique<RadioStream>(station.url, std::move(cb));
}

double HeadlessRadioPlayer::Now() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().realtime : 0.0;
}

bool HeadlessRadioPlayer::Matches(const RadioStation& s, const RadioFilter& f) {
  bool text =
      Contains(s.name, f.stations) || Contains(s.genre, f.stations) || Contains(s.url, f.stations);
  return text && Contains(s.name, f.names) && Contains(s.genre, f.genres) &&
         s.rating >= f.ratingMin && s.rating <= f.ratingMax;
}

void HeadlessRadioPlayer::SetStations(std::vector<RadioStation> stations) {
  _stations = std::move(stations);
  _index = 0;
  providerReady.Invoke();
}

std::vector<RadioStation> HeadlessRadioPlayer::FilteredStations() const {
  std::vector<RadioStation> out;
  for (const auto& s : _stations)
    if (Matches(s, _filter)) out.push_back(s);
  return out;
}

void HeadlessRadioPlayer::SetFilter(const RadioFilter& filter) {
  _filter = filter;
  _index = 0;
  filterChange.Invoke();
}

void HeadlessRadioPlayer::Start(const RadioStation& station) {
  // Stops before `_current` changes, so playbackEnd names the old station; `calls` then shows
  // "Stop" ahead of "Play".
  if (_state != RadioState::Stopped) Stop();
  calls.push_back("Play " + station.name);
  _current = station;
  _record.reset();
  _startedAt = _recordStartedAt = Now();
  _bytes = 0;
  if (_streamAudio && !station.url.empty()) {
    _state = RadioState::Buffering;
    OpenStream(station);
    return;
  }
  _state = RadioState::Playing;
  playbackStart.Invoke(station);
}

void HeadlessRadioPlayer::Play() {
  auto list = FilteredStations();
  if (list.empty()) return;
  Start(list[_index % list.size()]);
}

void HeadlessRadioPlayer::PlayUrl(const std::string& url) {
  RadioStation station;
  station.name = url;
  station.url = url;
  Start(station);
}

void HeadlessRadioPlayer::Stop() {
  calls.push_back("Stop");
  if (_state == RadioState::Stopped) return;
  // The state changes before the event, so a Stop from a playbackEnd handler returns early.
  // `_current` and `_record` stay readable afterwards.
  _state = RadioState::Stopped;
  _stream.reset();
  playbackEnd.Invoke(_current);
}

void HeadlessRadioPlayer::Next() {
  calls.push_back("Next");
  auto list = FilteredStations();
  if (list.empty()) return;
  _index = (_index + 1) % list.size();
  // While stopped, only the index moves; the next Play starts from there.
  if (_state != RadioState::Stopped) Start(list[_index]);
}

void HeadlessRadioPlayer::Previous() {
  calls.push_back("Previous");
  auto list = FilteredStations();
  if (list.empty()) return;
  // Adding the size first keeps the unsigned index from wrapping below zero: index 0 of 3 gives (0
  // + 3 - 1) % 3 = 2.
  _index = (_index + list.size() - 1) % list.size();
  if (_state != RadioState::Stopped) Start(list[_index]);
}

double HeadlessRadioPlayer::stationPlayTime() const {
  return _state == RadioState::Stopped ? 0.0 : Now() - _startedAt;
}

void HeadlessRadioPlayer::Update() {
  if (_state != RadioState::Playing || !_current) return;
  playTimeUpdate.Invoke(*_current, float(Now() - _startedAt));
  if (_record) recordPlayTimeUpdate.Invoke(*_current, *_record, float(Now() - _recordStartedAt));
}

void HeadlessRadioPlayer::DeliverRecord(const RadioRecord& record) {
  if (!_current || _state == RadioState::Stopped) return;
  _record = record;
  _recordStartedAt = Now();
  recordChange.Invoke(*_current, record);
}

void HeadlessRadioPlayer::DeliverBuffering(float progress) {
  if (!_current || _state == RadioState::Stopped) return;
  _state = progress >= 1.0f ? RadioState::Playing : RadioState::Buffering;
  bufferingProgress.Invoke(*_current, progress);
}

void HeadlessRadioPlayer::DeliverError(const std::string& info) {
  RadioStation station = _current.value_or(RadioStation{});
  errorInfo.Invoke(station, info);
}

}  // namespace services
