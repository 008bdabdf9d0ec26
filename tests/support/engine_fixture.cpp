/*
 * Builds and tears down a test's engine while the logger captures, so lines logged during
 * construction and destruction are captured too.
 */
#include "support/engine_fixture.h"

#include <cstdlib>

namespace testing_support {

engine::Engine::Options EngineTest::DefaultOptions() {
  engine::Engine::Options o;
  o.manualClock = true;
  o.fixedStep = 1.0 / 60.0;
  o.seed = 42;
  return o;
}

EngineTest::EngineTest() {
  engine::Logger::Instance().Capture(true, std::getenv("BALOOT_TEST_ECHO_LOG") != nullptr);
  _engine = std::make_unique<engine::Engine>(DefaultOptions());
}

EngineTest::~EngineTest() {
  _engine.reset();
  engine::Logger::Instance().Capture(false);
}

void EngineTest::RestartEngine(engine::Engine::Options options) {
  // Without this reset the new engine would be constructed while the old one still existed.
  _engine.reset();
  _engine = std::make_unique<engine::Engine>(std::move(options));
}

}  // namespace testing_support
