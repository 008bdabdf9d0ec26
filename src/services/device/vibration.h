#pragma once

#include <vector>

namespace services {

enum class VibrationPattern { Classic, Pop, Peek, Nope };

// The phone's vibration motor: the standard buzz and three short patterns.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Init() = 0;
  virtual void Vibrate(VibrationPattern pattern) = 0;
};

// This machine has no motor: the patterns asked for are kept for the tests to read.
class RecordingVibration final : public Vibration {
 public:
  void Init() override { ++inits; }
  void Vibrate(VibrationPattern pattern) override { played.push_back(pattern); }

  int inits = 0;
  std::vector<VibrationPattern> played;
};

}  // namespace services
