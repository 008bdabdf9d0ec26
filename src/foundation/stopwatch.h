/*
 * Adds up the time of each run between Start and Stop until Reset clears the total.
 */
#pragma once

#include "engine/time.h"

// Measures elapsed time on the engine's real-time clock (which tests drive by hand).
class Stopwatch {
 public:
  void Start() {
    if (_running) return;
    _running = true;
    _startedAt = engine::Time::realtimeSinceStartup();
  }
  void Stop() {
    if (!_running) return;
    _elapsed += engine::Time::realtimeSinceStartup() - _startedAt;
    _running = false;
  }
  void Reset() {
    _running = false;
    _elapsed = 0;
  }
  void Restart() {
    Reset();
    Start();
  }
  bool IsRunning() const { return _running; }
  // Includes the run in progress: 2 s from a stopped run and 3 s of the current one give 5.
  double ElapsedSeconds() const {
    return _elapsed + (_running ? engine::Time::realtimeSinceStartup() - _startedAt : 0.0);
  }

 private:
  bool _running = false;
  double _startedAt = 0;
  double _elapsed = 0;
};
