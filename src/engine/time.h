#pragma once

#include <cstdint>

namespace engine {

// Frame time, read once per frame: it does not move while a frame runs.
namespace Time {
float time();  // scaled seconds since start
double timeAsDouble();
float deltaTime();        // scaled length of this frame
float smoothDeltaTime();  // deltaTime smoothed over recent frames
float unscaledTime();
float unscaledDeltaTime();
float realtimeSinceStartup();  // in tests this follows the manual clock too
int64_t frameCount();
float timeScale();
void SetTimeScale(float scale);
}  // namespace Time

// Wall-clock time. UTC milliseconds since 1970-01-01; settable for tests, and in tests it
// moves with the manual frame clock.
namespace Clock {
int64_t UtcNowMs();
void SetUtcNowMs(int64_t ms);
// Offset of local time from UTC, in minutes, at the given UTC instant (settable in tests).
int LocalOffsetMinutes(int64_t utcMs);
int LocalOffsetMinutes();
void SetLocalOffsetMinutes(int minutes);
int64_t LocalNowMs();
inline int64_t ToLocalMs(int64_t utcMs) {
  return utcMs + int64_t(LocalOffsetMinutes(utcMs)) * 60000;
}
}  // namespace Clock

}  // namespace engine
