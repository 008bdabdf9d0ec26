/*
 * Checks when component callbacks run: waking on creation or first activation, starting and
 * updating in a frame, leaving at a frame's end. Recorder writes its callbacks into the fixture's
 * list through a global pointer, and tests compare that list after a chosen number of frames;
 * local component types record update order or application events in a similar way. Much depends
 * on whether a change is made outside a frame or by a component during the walk, when its target
 * may still be due or already passed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Points at the running test's list; null outside a test, when callbacks are dropped.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  std::string id = "r";
  int updates = 0;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    // Counts each update but logs the first alone, so the expected lists stay the same however
    // many frames run.
    if (updates++ == 0) Log("Update");
  }
  void LateUpdate() override {
    // updates is 1 in the frame of the first Update; the next Update raises it to 2 before
    // LateUpdate comes.
    if (updates == 1) Log("LateUpdate");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) {
    if (g_calls) g_calls->push_back(id + "." + what);
  }
};

class LifecycleTest : public EngineTest {
 protected:
  LifecycleTest() { g_calls = &calls; }
  // calls is destroyed before the base fixture, so a callback arriving during the base's teardown
  // must find null and not a dead list.
  ~LifecycleTest() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, CallsComeInTheUsualOrder) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // Start waits for a frame, while Awake and OnEnable have already run inside AddComponent.
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                             "r.LateUpdate"}));
  calls.clear();
  Object::Destroy(g);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

// Components without an Update of their own are passed by once known; those with one
// keep their order, frame after frame, through additions and destructions among them.
TEST_F(LifecycleTest, UpdatesKeepTheirOrderAmongComponentsThatHaveNone) {
  struct Still : Component {};
  struct Ticker : Component {
    std::vector<std::string>* order = nullptr;
    std::string id;
    void Update() override { order->push_back(id); }
    void LateUpdate() override { order->push_back(id + "'"); }
  };
  std::vector<std::string> order;
  auto add = [&](const std::string& id) {
    auto* g = GameObject::Create(id);
    // Three components without an Update sit ahead of each Ticker, so passing them by must not
    // disturb the order of the rest.
    for (int i = 0; i < 3; ++i) g->AddComponent<Still>();
    auto* t = g->AddComponent<Ticker>();
    t->order = &order;
    t->id = id;
    return g;
  };
  add("a");
  GameObject* b = add("b");
  Frames(2);
  // A frame's Update calls all come before its LateUpdate calls: a, b, then a', b'.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a'", "b'", "a", "b", "a'", "b'"}));
  order.clear();
  // b is marked before the frame but still updates in it, so the first of the two frames lists a,
  // b, c and the second a, c.
  Object::Destroy(b);
  add("c");
  Frames(1);  // b goes at the end of this frame; c starts in it
  Frames(1);
  EXPECT_EQ(order,
            (std::vector<std::string>{"a", "b", "c", "a'", "b'", "c'", "a", "c", "a'", "c'"}));
}

// The frame's walk skips components that are off without reading them, so every way a
// component comes back on must be seen at once: one switched back on by a component
// earlier in the order still updates in that frame, as before.
TEST_F(LifecycleTest, ComponentsSwitchedOnDuringAFrameUpdateInIt) {
  struct Ticker : Component {
    std::vector<std::string>* order = nullptr;
    std::string id;
    // Lets a test change other components from the middle of the walk.
    std::function<void()> onUpdate;
    void Update() override {
      order->push_back(id);
      if (onUpdate) onUpdate();
    }
  };
  std::vector<std::string> order;
  auto add = [&](const std::string& id, Transform* parent = nullptr) {
    auto* t = GameObject::Create(id, parent)->AddComponent<Ticker>();
    t->order = &order;
    t->id = id;
    return t;
  };
  Ticker* first = add("first");
  GameObject* holder = GameObject::Create("holder");
  Ticker* child = add("child", &holder->transform());
  Ticker* last = add("last");
  Frames(1);
  order.clear();

  last->SetEnabled(false);
  // last is off by its own flag and child through its parent, so both ways of being off are
  // covered.
  holder->SetActive(false);
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));

  order.clear();
  first->onUpdate = [&] {
    last->SetEnabled(true);
    holder->SetActive(true);
  };
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "child", "last"}));

  order.clear();
  // Switching off counts at once too: both targets come later in the order and must be skipped in
  // this same frame.
  first->onUpdate = [&] {
    child->SetEnabled(false);
    last->gameObject().SetActive(false);
  };
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));

  // One that the walk has passed waits for the next frame.
  order.clear();
  first->onUpdate = nullptr;
  first->SetEnabled(false);
  last->gameObject().SetActive(true);
  // first stands before last, so the walk has already passed it when last enables it; child is
  // still disabled from the step before.
  last->onUpdate = [&] { first->SetEnabled(true); };
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"last"}));
  last->onUpdate = nullptr;

  order.clear();
  child->SetEnabled(true);
  add("late");  // starts in the next frame and updates in it
  // Components switched back on keep their old places, and late, created after them, comes at the
  // end.
  Frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "child", "last", "late", "first", "child",
                                             "last", "late"}));
}

TEST_F(LifecycleTest, BuildScopeDefersWakeUntilFieldsAreSet) {
  Recorder* r = nullptr;
  // Without the scope Awake would run inside AddComponent, before id is set, and would be logged
  // as r.Awake.
  Build([&] {
    r = GameObject::Create("a")->AddComponent<Recorder>();
    r->id = "wired";
    EXPECT_TRUE(calls.empty());
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"wired.Awake", "wired.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(2);
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(calls.back(), "r.OnDisable");
  parent->SetActive(true);
  EXPECT_EQ(calls.back(), "r.OnEnable") << "Awake runs once";
  // Start is still owed here, as the object was switched on, off and on again without a frame in
  // between; it runs once.
  Frames(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Awake"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartOrUpdate) {
  Recorder* r = nullptr;
  Build([&] {
    r = GameObject::Create("a")->AddComponent<Recorder>();
    // Inside the scope this comes before waking, so Awake runs without OnEnable; outside it,
    // OnEnable would already have run in AddComponent.
    r->SetEnabled(false);
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
  Frames(3);
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                             "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectsReadEmptyAndTakeTheirChildren) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  Recorder* rc = child->AddComponent<Recorder>();
  // A Ref turns empty when its object is destroyed, while the raw pointers keep their old value
  // and must not be followed after the frame.
  Ref<GameObject> refParent(parent), refChild(child);
  Ref<Recorder> refComponent(rc);
  Object::Destroy(parent);
  EXPECT_TRUE(refParent) << "still there until the end of the frame";
  EXPECT_TRUE(parent->IsDestroyPending());
  Frames(1);
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refComponent);
  EXPECT_EQ(refComponent.get(), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForTheDelay) {
  Ref<GameObject> g(GameObject::Create("a"));
  // 0.45 s falls short of the delay, and 0.55 s in all is past it.
  Object::Destroy(g.get(), 0.5f);
  Advance(0.45);
  EXPECT_TRUE(g);
  Advance(0.1);
  EXPECT_FALSE(g);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* g = GameObject::Create("a");
  Recorder* r = g->AddComponent<Recorder>();
  // Given a component, Destroy takes that component alone; the object must still be there after
  // the frame.
  Object::Destroy(r);
  Frames(1);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(g));
  EXPECT_EQ(calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, FocusAndPauseReachActiveComponents) {
  struct Watcher : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  };
  auto* w = GameObject::Create("w")->AddComponent<Watcher>();
  auto* hidden = GameObject::Create("h")->AddComponent<Watcher>();
  hidden->gameObject().SetActive(false);
  // The events are delivered inside these calls, in the order they are made, with no frame needed.
  engine().SetApplicationPause(true);
  engine().SetApplicationFocus(false);
  engine().SetApplicationPause(false);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"pause", "blur", "resume"}));
  EXPECT_TRUE(hidden->seen.empty());
}

}  // namespace
