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

// The times of the current frame, as the faces above read them.
struct FrameTime {
  int64_t frameCount = 0;
  double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
  double smoothDeltaTime = 0;
  float timeScale = 1;
};

namespace detail {
// A wait that ends between two frames resumes on the first frame at or after its end;
// the margin absorbs the rounding of summed frame steps.
inline constexpr double kTimeEpsilon = 1e-7;
}  // namespace detail

// The engine's clocks: frame time, moved on by each frame, and the wall clock. A manual
// clock's wall time follows the frame time from a fixed start (tests); otherwise it is
// the system's, shifted by whatever SetUtcNowMs asked for.
class FrameClock {
 public:
  FrameClock(bool manual, int64_t startMs, int localOffsetMinutes);

  // Starts a frame of `dt` unscaled seconds.
  void BeginFrame(double dt);
  const FrameTime& state() const { return _time; }
  FrameTime& state() { return _time; }

  int64_t UtcNowMs() const;
  void SetUtcNowMs(int64_t ms);
  int LocalOffsetMinutes(int64_t utcMs) const;
  void SetLocalOffsetMinutes(int minutes);

 private:
  FrameTime _time;
  bool _manual;
  int64_t _baseMs = 0;
  double _baseUnscaled = 0;
  int64_t _realOffsetMs = 0;
  int _localOffsetMinutes = 0;
  bool _localOffsetSet = false;
};

}  // namespace engine
