/*
 * Buffers unevenly arriving voice per stream and sums it at the pace of whoever calls Mix. Feed
 * cleans and queues samples, Mix drains the streams that have gathered enough to start, and End
 * discards what waits. One mutex guards the streams, so feeding and mixing may run on different
 * threads. For a stream still listed, samples fed equal those played, dropped and queued.
 */
#include "services/audio/voice_output.h"

#include <algorithm>
#include <cmath>

namespace services {

namespace {

size_t Samples(double seconds) {
  return seconds > 0 ? size_t(std::llround(seconds * VoiceOutput::kSampleRate)) : 0;
}

}  // namespace

double VoiceOutput::Record::rms() const {
  return samples > 0 ? std::sqrt(sumSquares / double(samples)) : 0.0;
}

VoiceOutput::VoiceOutput(Options options)
    : _options(options),
      _maxQueued(Samples(options.maxQueuedSeconds)),
      _start(Samples(options.startSeconds)),
      _keep(Samples(options.keepSeconds)) {
  _maxQueued = std::max<size_t>(_maxQueued, 1);
  // A start threshold above the queue limit could never be reached, as Feed trims the queue to
  // that limit.
  _start = std::min(_start, _maxQueued);
  // At least one stream is allowed, so Feed has an entry to evict whenever the map is full.
  _options.maxStreams = std::max<size_t>(_options.maxStreams, 1);
}

void VoiceOutput::Feed(const std::string& name, std::span<const float> pcm) {
  if (pcm.empty()) return;
  std::lock_guard lock(_mutex);
  auto it = _streams.find(name);
  if (it == _streams.end()) {
    if (_streams.size() >= _options.maxStreams) {
      auto oldest = std::min_element(_streams.begin(), _streams.end(), [](auto& a, auto& b) {
        return a.second.lastFed < b.second.lastFed;
      });
      // Eviction removes the stream's record along with its queue.
      _streams.erase(oldest);
    }
    it = _streams.emplace(name, Stream{}).first;
  }
  Stream& s = it->second;
  s.lastFed = ++_feeds;
  Record& r = s.record;
  ++r.frames;
  r.samples += pcm.size();
  for (float v : pcm) {
    const float clean = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    r.sumSquares += double(clean) * clean;
    s.queue.push_back(clean);
    if (_keep > 0) s.recent.push_back(clean);
  }
  // Trimming comes after the append and takes the oldest samples: with a limit of 24000, 23500
  // queued plus 1000 new drops 500.
  if (s.queue.size() > _maxQueued) {
    const size_t excess = s.queue.size() - _maxQueued;
    s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(excess));
    r.dropped += excess;
  }
  if (s.recent.size() > _keep)
    s.recent.erase(s.recent.begin(), s.recent.begin() + std::ptrdiff_t(s.recent.size() - _keep));
}

void VoiceOutput::End(const std::string& name) {
  std::lock_guard lock(_mutex);
  auto it = _streams.find(name);
  if (it == _streams.end()) return;
  it->second.record.dropped += it->second.queue.size();
  it->second.queue.clear();
  it->second.sounding = false;
}

size_t VoiceOutput::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  size_t sounded = 0;
  std::lock_guard lock(_mutex);
  for (auto& [name, s] : _streams) {
    // A stream that ran dry has to reach the threshold again, 2880 samples at the default 0.06
    // seconds.
    if (!s.sounding && !s.queue.empty() && s.queue.size() >= _start) s.sounding = true;
    if (!s.sounding) continue;
    const size_t n = std::min(out.size(), s.queue.size());
    for (size_t i = 0; i < n; ++i) out[i] += s.queue[i];
    s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(n));
    s.record.played += n;
    sounded = std::max(sounded, n);
    if (s.queue.empty()) s.sounding = false;
  }
  // Clipping waits for the full sum, since clipping after each stream would make the result depend
  // on their order.
  for (size_t i = 0; i < sounded; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  return sounded;
}

size_t VoiceOutput::queued(const std::string& name) const {
  std::lock_guard lock(_mutex);
  auto it = _streams.find(name);
  return it == _streams.end() ? 0 : it->second.queue.size();
}

VoiceOutput::Record VoiceOutput::record(const std::string& name) const {
  std::lock_guard lock(_mutex);
  auto it = _streams.find(name);
  if (it == _streams.end()) return {};
  Record r = it->second.record;
  // The kept samples live in the stream's deque and enter a record only in this copy.
  r.recent.assign(it->second.recent.begin(), it->second.recent.end());
  return r;
}

std::vector<std::string> VoiceOutput::streams() const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& [name, s] : _streams) out.push_back(name);
  return out;
}

void VoiceOutput::Clear() {
  std::lock_guard lock(_mutex);
  _streams.clear();
}

}  // namespace services
