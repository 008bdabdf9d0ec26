#pragma once

#include "engine/time.h"

// Measures elapsed time on the engine's real-time clock (which tests drive by hand).
class Stopwatch {
 public:
  void Start() {
    if (running_) return;
    running_ = true;
    startedAt_ = engine::Time::realtimeSinceStartup();
  }
  void Stop() {
    if (!running_) return;
    elapsed_ += engine::Time::realtimeSinceStartup() - startedAt_;
    running_ = false;
  }
  void Reset() {
    running_ = false;
    elapsed_ = 0;
  }
  void Restart() {
    Reset();
    Start();
  }
  bool IsRunning() const { return running_; }
  double ElapsedSeconds() const {
    return elapsed_ + (running_ ? engine::Time::realtimeSinceStartup() - startedAt_ : 0.0);
  }

 private:
  bool running_ = false;
  double startedAt_ = 0;
  double elapsed_ = 0;
};
