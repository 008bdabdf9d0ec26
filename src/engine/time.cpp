/*
 * Keeps two clocks: frame time, which BeginFrame advances, and wall time, which follows either
 * unscaled frame time or the system clock. The free functions read the current engine's clocks,
 * most frame times being narrowed to float.
 */
#include "engine/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/engine.h"

namespace engine {

namespace {
int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

// The start time and offset count only for a manual clock; otherwise the host's time zone applies
// until an offset is set.
FrameClock::FrameClock(bool manual, int64_t startMs, int localOffsetMinutes) : _manual(manual) {
  if (_manual) {
    _baseMs = startMs;
    _localOffsetMinutes = localOffsetMinutes;
    _localOffsetSet = true;
  }
}

void FrameClock::BeginFrame(double dt) {
  _time.frameCount += 1;
  _time.unscaledDeltaTime = dt;
  _time.unscaledTime += dt;
  _time.deltaTime = dt * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.realtime += dt;
  // The first frame seeds the average; afterwards a previous 0.010 and a new 0.020 give 0.012.
  _time.smoothDeltaTime =
      _time.frameCount == 1 ? _time.deltaTime : _time.smoothDeltaTime * 0.8 + _time.deltaTime * 0.2;
}

int64_t FrameClock::UtcNowMs() const {
  if (_manual)
    return _baseMs +
           static_cast<int64_t>(std::llround((_time.unscaledTime - _baseUnscaled) * 1000.0));
  return SystemNowMs() + _realOffsetMs;
}

void FrameClock::SetUtcNowMs(int64_t ms) {
  if (_manual) {
    _baseMs = ms;
    // Rebased together with _baseMs, or the time already elapsed would be added to the new value.
    _baseUnscaled = _time.unscaledTime;
  } else {
    _realOffsetMs = ms - SystemNowMs();
  }
}

int FrameClock::LocalOffsetMinutes(int64_t utcMs) const {
  // A set offset holds for every instant; otherwise the zone's rules at that instant decide,
  // daylight saving included.
  if (_localOffsetSet) return _localOffsetMinutes;
  std::time_t t = static_cast<std::time_t>(utcMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

void FrameClock::SetLocalOffsetMinutes(int minutes) {
  _localOffsetMinutes = minutes;
  _localOffsetSet = true;
}

// ---------------------------------------------------------------------------------
// Faces

namespace Time {
float time() {
  return static_cast<float>(Engine::Current().timeState().time);
}
double timeAsDouble() {
  return Engine::Current().timeState().time;
}
float deltaTime() {
  return static_cast<float>(Engine::Current().timeState().deltaTime);
}
float smoothDeltaTime() {
  return static_cast<float>(Engine::Current().timeState().smoothDeltaTime);
}
float unscaledTime() {
  return static_cast<float>(Engine::Current().timeState().unscaledTime);
}
float unscaledDeltaTime() {
  return static_cast<float>(Engine::Current().timeState().unscaledDeltaTime);
}
float realtimeSinceStartup() {
  return static_cast<float>(Engine::Current().timeState().realtime);
}
int64_t frameCount() {
  return Engine::Current().timeState().frameCount;
}
float timeScale() {
  return Engine::Current().timeState().timeScale;
}
void SetTimeScale(float scale) {
  // Negative scales become zero, so scaled time can stop but not run backwards.
  Engine::Current().timeState().timeScale = std::max(0.0f, scale);
}
}  // namespace Time

namespace Clock {
int64_t UtcNowMs() {
  return Engine::Current().UtcNowMs();
}
void SetUtcNowMs(int64_t ms) {
  Engine::Current().SetUtcNowMs(ms);
}
int LocalOffsetMinutes(int64_t utcMs) {
  return Engine::Current().LocalOffsetMinutes(utcMs);
}
int LocalOffsetMinutes() {
  return LocalOffsetMinutes(UtcNowMs());
}
void SetLocalOffsetMinutes(int minutes) {
  Engine::Current().SetLocalOffsetMinutes(minutes);
}
int64_t LocalNowMs() {
  // One reading serves both the time and its offset; an offset of 330 minutes adds 19,800,000 ms.
  return ToLocalMs(UtcNowMs());
}
}  // namespace Clock

}  // namespace engine
