#pragma once

namespace services {

// Ends the app (the back button's quit, the forced messages' only button).
class Quitter {
 public:
  virtual ~Quitter() = default;
  virtual void Quit() = 0;
};

// Asks the engine to end its frame loop.
class EngineQuitter final : public Quitter {
 public:
  void Quit() override;
};

class RecordingQuitter final : public Quitter {
 public:
  void Quit() override { ++quits; }
  int quits = 0;
};

}  // namespace services
