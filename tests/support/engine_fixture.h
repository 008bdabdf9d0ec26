#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"

namespace testing_support {

// A fresh engine per test: manual clock at 60 frames a second, in-memory preferences,
// a fixed random seed and a captured log.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Engine& engine() { return *_engine; }
  void Advance(double seconds) { _engine->Advance(seconds); }
  void Frames(int n) { _engine->AdvanceFrames(n); }

  bool LogContains(std::string_view fragment) const {
    return engine::Logger::Instance().Contains(fragment);
  }
  int LogCount(std::string_view fragment) const {
    return engine::Logger::Instance().Count(fragment);
  }
  void ClearLog() { engine::Logger::Instance().Clear(); }

  // Builds objects with their wake-up deferred to the end of the call, as a scene does.
  template <class F>
  void Build(F&& f) {
    engine::BuildScope scope;
    f();
  }

  // Replaces the engine (for example to reopen a preferences file as after a restart).
  void RestartEngine(engine::Engine::Options options);

  static engine::Engine::Options DefaultOptions();

 private:
  std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
