#pragma once

namespace services {

// The device's ring/silent switch.
class MuteSwitch {
 public:
  virtual ~MuteSwitch() = default;
  virtual bool IsMuted() const = 0;
};

// A switch the tests flip; a machine without one never reports muted.
class RecordingMuteSwitch final : public MuteSwitch {
 public:
  bool IsMuted() const override {
    ++reads;
    return muted;
  }

  bool muted = false;
  mutable int reads = 0;
};

}  // namespace services
