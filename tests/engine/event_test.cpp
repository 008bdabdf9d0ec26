/*
 * These tests pin the rules of Event: listeners run in the order they were added, may be added
 * twice, and can be removed by method, by token, by owner or all at once. The Listener component
 * writes what it receives into a shared vector, so a test can compare the exact sequence of calls.
 * Listeners may also change the event while it is being raised, and they disappear when the
 * component that owns them is destroyed. Components need a running engine, which the fixture
 * provides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A test sets out before raising an event, and also sets event if OnceOnly is used, since both
// pointers are followed without a check.
struct Listener : Component {
  std::vector<std::string>* out = nullptr;
  Event<int>* event = nullptr;
  void OnValue(int v) { out->push_back(name() + ":" + std::to_string(v)); }
  void OnceOnly(int v) {
    out->push_back("once:" + std::to_string(v));
    // Removes the listener from inside its own call, so the event must cope with its list changing
    // during a raise.
    event->RemoveListener(this, &Listener::OnceOnly);
  }
};

using EventTest = EngineTest;

// Removing many listeners at once, outside a raise, removes every one of them: listeners
// next to each other once survived, one in two.
TEST_F(EventTest, RemovingManyListenersRemovesEachOfThem) {
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* b = GameObject::Create("b")->AddComponent<Listener>();
  Event<int> e;
  std::vector<std::string> out;
  // The order is A, A, B three times over, so the listeners of a stand side by side. That is the
  // pattern where a removal loop that steps on after erasing would skip the second one.
  for (int i = 0; i < 3; ++i) {
    e.AddListener(
        a, [&out](int) { out.push_back("a"); }, "A");
    e.AddListener(
        a, [&out](int) { out.push_back("a"); }, "A");
    e.AddListener(
        b, [&out](int) { out.push_back("b"); }, "B");
  }
  e.RemoveListenersOf(a);
  EXPECT_EQ(e.ListenerNames(), (std::vector<std::string>{"B", "B", "B"}));
  // Adds a listener without an owner, so that RemoveAllListeners has both kinds to remove.
  e.AddListener([&out](int) { out.push_back("c"); }, "C");
  e.RemoveAllListeners();
  EXPECT_EQ(e.ListenerCount(), 0);
  e.Invoke(1);
  EXPECT_TRUE(out.empty());
}

// Listeners taken out one by one (a scene's labels leaving) stay out, in any pattern of
// removals and additions, and the rest keep their order.
TEST_F(EventTest, ListenersRemovedOneByOneStayOutAndTheRestKeepTheirOrder) {
  std::vector<Listener*> owners;
  std::vector<std::string> out;
  Event<int> e;
  for (int i = 0; i < 12; ++i) {
    owners.push_back(GameObject::Create("l" + std::to_string(i))->AddComponent<Listener>());
    owners.back()->out = &out;
    e.AddListener(owners.back(), &Listener::OnValue, "OnValue");
  }
  // Takes out the even ones and leaves 1, 3, 5, 7, 9 and 11.
  for (int i = 0; i < 12; i += 2) EXPECT_TRUE(e.RemoveListener(owners[i], &Listener::OnValue));
  // A second removal finds nothing and says so by returning false.
  EXPECT_FALSE(e.RemoveListener(owners[0], &Listener::OnValue));
  // A listener added again goes to the end and does not get its old place back, so l0 comes last
  // in the expected order. With l3 removed next, six remain.
  e.AddListener(owners[0], &Listener::OnValue, "OnValue");
  EXPECT_TRUE(e.RemoveListener(owners[3], &Listener::OnValue));
  EXPECT_EQ(e.ListenerCount(), 6);
  e.Invoke(7);
  EXPECT_EQ(out, (std::vector<std::string>{"l1:7", "l5:7", "l7:7", "l9:7", "l11:7", "l0:7"}));
  for (int i : {1, 5, 7, 9, 11, 0}) EXPECT_TRUE(e.RemoveListener(owners[i], &Listener::OnValue));
  out.clear();
  e.Invoke(8);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(e.ListenerCount(), 0);
}

TEST_F(EventTest, ListenersRunInOrderWithNamesRecorded) {
  std::vector<std::string> out;
  Event<int> e;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* b = GameObject::Create("b")->AddComponent<Listener>();
  a->out = b->out = &out;
  e.AddListener(a, &Listener::OnValue, "OnValue");
  e.AddListener([&](int v) { out.push_back("lambda:" + std::to_string(v)); }, "Lambda");
  e.AddListener(b, &Listener::OnValue, "OnValue");
  e.Invoke(3);
  EXPECT_EQ(out, (std::vector<std::string>{"a:3", "lambda:3", "b:3"}));
  // Names are labels for inspection and need not be unique; here two owners use the same one.
  EXPECT_EQ(e.ListenerNames(), (std::vector<std::string>{"OnValue", "Lambda", "OnValue"}));
}

// The event does not merge duplicates. The first raise adds two entries, and after one removal the
// second raise adds one more, which makes three.
TEST_F(EventTest, SameListenerTwiceRunsTwiceAndIsRemovedOneAtATime) {
  std::vector<std::string> out;
  Event<int> e;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  a->out = &out;
  e.AddListener(a, &Listener::OnValue, "OnValue");
  e.AddListener(a, &Listener::OnValue, "OnValue");
  e.Invoke(1);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_TRUE(e.RemoveListener(a, &Listener::OnValue));
  e.Invoke(2);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_EQ(e.ListenerCount(), 1);
}

TEST_F(EventTest, RemovalAndAdditionDuringARaiseAreSafe) {
  std::vector<std::string> out;
  Event<int> e;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  a->out = &out;
  a->event = &e;
  ListenerToken later;
  e.AddListener(a, &Listener::OnceOnly, "OnceOnly");
  // The token identifies a lambda, which has no method pointer to be removed by. The third
  // listener captures it by reference and uses it during the raise.
  ListenerToken second = e.AddListener([&](int) {
    out.push_back("second");
    later = e.AddListener([&](int) { out.push_back("added"); });
  });
  e.AddListener([&](int) {
    out.push_back("third");
    e.RemoveListener(second);
  });
  e.Invoke(1);
  // A listener added during a raise waits for the next one, so "added" is absent here. "second" is
  // present because it had already run when the third listener removed it.
  EXPECT_EQ(out, (std::vector<std::string>{"once:1", "second", "third"}));
  out.clear();
  e.Invoke(2);
  // OnceOnly and the second listener are gone, so the third now runs first and the one added
  // during the first raise follows it.
  EXPECT_EQ(out, (std::vector<std::string>{"third", "added"}));
}

TEST_F(EventTest, ListenersOfDestroyedOwnersAreDropped) {
  std::vector<std::string> out;
  Event<int> e;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  a->out = &out;
  e.AddListener(a, &Listener::OnValue, "OnValue");
  // Passing a as owner ties the lambda to its lifetime, just like the member function above.
  e.AddListener(a, [&](int) { out.push_back("owned lambda"); });
  Object::Destroy(&a->gameObject());
  // The destruction is carried out by the frame, so the count is checked after it has run.
  Frames(1);
  EXPECT_EQ(e.ListenerCount(), 0);
  e.Invoke(5);
  EXPECT_TRUE(out.empty());
}

TEST_F(EventTest, FourArgumentsAndNoListeners) {
  Event<int, std::string, float, bool> e;
  // Raising an event that has no listeners is allowed.
  e.Invoke(1, "x", 2.0f, true);  // nothing happens
  std::string seen;
  e.AddListener([&](int a, std::string b, float c, bool d) {
    // The float is cast to int so that 2.0f prints as 2 and not as 2.000000.
    seen = std::to_string(a) + b + std::to_string(static_cast<int>(c)) + (d ? "t" : "f");
  });
  e.Invoke(1, "x", 2.0f, true);
  EXPECT_EQ(seen, "1x2t");
}

}  // namespace
