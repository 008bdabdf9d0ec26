// The main of the test binaries above the ui layer: around every test it clears the
// services installed in the Locator and resets every hook, so that no test sees what an
// earlier one installed. (The engine and ui tests run with gtest's own main.)
#include <gtest/gtest.h>

#include "services/hook.h"
#include "services/locator.h"

namespace {

class BoundaryReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Reset(); }
  // After the test's fixture is gone (its engine with it).
  void OnTestEnd(const ::testing::TestInfo&) override { Reset(); }
  static void Reset() {
    services::Locator::Clear();
    services::HookRegistry::ResetAll();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new BoundaryReset);
  return RUN_ALL_TESTS();
}
