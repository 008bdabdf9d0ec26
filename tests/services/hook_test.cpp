/*
 * Checks that a hook calls the function installed in it and otherwise falls back, and that the
 * registry knows a hook by name for as long as it lives.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/hook.h"
#include "support/engine_fixture.h"

namespace {

using services::Hook;
using services::HookRegistry;

class HookTest : public testing_support::EngineTest {};

TEST_F(HookTest, CallsTheInstalledFunctionElseLogsAndFallsBack) {
  Hook<int(int)> plain("HookTest::plain");
  Hook<std::string(const std::string&)> withFallback(
      "HookTest::withFallback", [](const std::string& s) { return "fallback " + s; });

  // With neither an installed function nor a fallback, the call still returns: the result is 0 and
  // a log line names the hook.
  EXPECT_EQ(plain(4), 0);
  EXPECT_TRUE(LogContains("Hook HookTest::plain: nothing installed"));
  EXPECT_EQ(withFallback("a"), "fallback a");

  plain.Install([](int v) { return v * 2; });
  withFallback.Install([](const std::string& s) { return "installed " + s; });
  EXPECT_TRUE(plain.IsInstalled());
  EXPECT_EQ(plain(4), 8);
  EXPECT_EQ(withFallback("a"), "installed a");

  plain.Reset();
  EXPECT_FALSE(plain.IsInstalled());
  EXPECT_EQ(plain(4), 0);
}

TEST_F(HookTest, TheRegistryListsResetsAndForgetsItsHooks) {
  {
    // The inner block ends the hook's life before the last Find. Its entry goes with it, so the
    // entry pointer must not be used past the block.
    Hook<void()> hook(
        "HookTest::listed", [] {}, /*optional=*/true);
    const HookRegistry::Entry* entry = HookRegistry::Find("HookTest::listed");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->optional);
    // A fallback alone does not count as installed.
    EXPECT_FALSE(entry->isInstalled());
    hook.Install([] {});
    EXPECT_TRUE(entry->isInstalled());
    HookRegistry::ResetAll();
    EXPECT_FALSE(hook.IsInstalled());
  }
  EXPECT_EQ(HookRegistry::Find("HookTest::listed"), nullptr);
}

}  // namespace
