#include "services/device/radio_player.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace services {
namespace {

bool Contains(const std::string& hay, const std::string& needle) {
  if (needle.empty()) return true;
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != hay.end();
}

}  // namespace

HeadlessRadioPlayer::HeadlessRadioPlayer(bool stream) : streamAudio_(stream) {}

HeadlessRadioPlayer::~HeadlessRadioPlayer() = default;

RadioRecord HeadlessRadioPlayer::RecordFromTitle(const std::string& title) {
  RadioRecord r;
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
    if (state_ != RadioState::Buffering || !current_) return;
    state_ = RadioState::Playing;
    startedAt_ = recordStartedAt_ = Now();
    playbackStart.Invoke(*current_);
  };
  cb.title = [this](const std::string& title) { DeliverRecord(RecordFromTitle(title)); };
  cb.audio = [this](int64_t bytes) { AddDownloaded(bytes); };
  cb.failed = [this](const std::string& error) {
    DeliverError(error);
    Stop();
  };
  cb.ended = [this] { Stop(); };
  stream_ = std::make_unique<RadioStream>(station.url, std::move(cb));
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
  stations_ = std::move(stations);
  index_ = 0;
  providerReady.Invoke();
}

std::vector<RadioStation> HeadlessRadioPlayer::FilteredStations() const {
  std::vector<RadioStation> out;
  for (const auto& s : stations_)
    if (Matches(s, filter_)) out.push_back(s);
  return out;
}

void HeadlessRadioPlayer::SetFilter(const RadioFilter& filter) {
  filter_ = filter;
  index_ = 0;
  filterChange.Invoke();
}

void HeadlessRadioPlayer::Start(const RadioStation& station) {
  if (state_ != RadioState::Stopped) Stop();
  calls.push_back("Play " + station.name);
  current_ = station;
  record_.reset();
  startedAt_ = recordStartedAt_ = Now();
  bytes_ = 0;
  if (streamAudio_ && !station.url.empty()) {
    state_ = RadioState::Buffering;
    OpenStream(station);
    return;
  }
  state_ = RadioState::Playing;
  playbackStart.Invoke(station);
}

void HeadlessRadioPlayer::Play() {
  auto list = FilteredStations();
  if (list.empty()) return;
  Start(list[index_ % list.size()]);
}

void HeadlessRadioPlayer::PlayUrl(const std::string& url) {
  RadioStation station;
  station.name = url;
  station.url = url;
  Start(station);
}

void HeadlessRadioPlayer::Stop() {
  calls.push_back("Stop");
  if (state_ == RadioState::Stopped) return;
  state_ = RadioState::Stopped;
  stream_.reset();
  playbackEnd.Invoke(current_);
}

void HeadlessRadioPlayer::Next() {
  calls.push_back("Next");
  auto list = FilteredStations();
  if (list.empty()) return;
  index_ = (index_ + 1) % list.size();
  if (state_ != RadioState::Stopped) Start(list[index_]);
}

void HeadlessRadioPlayer::Previous() {
  calls.push_back("Previous");
  auto list = FilteredStations();
  if (list.empty()) return;
  index_ = (index_ + list.size() - 1) % list.size();
  if (state_ != RadioState::Stopped) Start(list[index_]);
}

double HeadlessRadioPlayer::stationPlayTime() const {
  return state_ == RadioState::Stopped ? 0.0 : Now() - startedAt_;
}

void HeadlessRadioPlayer::Update() {
  if (state_ != RadioState::Playing || !current_) return;
  playTimeUpdate.Invoke(*current_, float(Now() - startedAt_));
  if (record_) recordPlayTimeUpdate.Invoke(*current_, *record_, float(Now() - recordStartedAt_));
}

void HeadlessRadioPlayer::DeliverRecord(const RadioRecord& record) {
  if (!current_ || state_ == RadioState::Stopped) return;
  record_ = record;
  recordStartedAt_ = Now();
  recordChange.Invoke(*current_, record);
}

void HeadlessRadioPlayer::DeliverBuffering(float progress) {
  if (!current_ || state_ == RadioState::Stopped) return;
  state_ = progress >= 1.0f ? RadioState::Playing : RadioState::Buffering;
  bufferingProgress.Invoke(*current_, progress);
}

void HeadlessRadioPlayer::DeliverError(const std::string& info) {
  RadioStation station = current_.value_or(RadioStation{});
  errorInfo.Invoke(station, info);
}

}  // namespace services
