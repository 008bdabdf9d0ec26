/*
 * Follows named listeners through the event classes, from being added to being called and removed.
 * The plain tests count calls on small local listeners and compare the recorded names. The fixture
 * tests need the engine: they destroy a listening object, load scenes whose observers announce
 * them through GeneralEventsHolder, and reach ActiveEventsListeners through its Instance. In the
 * scene test InitScene has to be loaded first, because it makes the holder that the listeners are
 * added to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "foundation/active_events_listeners.h"
#include "foundation/custom_unity_event.h"
#include "foundation/general_events_holder.h"
#include "foundation/loading_scene_observer.h"
#include "foundation/main_menu_observer.h"
#include "foundation/typed_events.h"
#include "match/game_data.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

struct Listener {
  int calls = 0;
  void OnGameStarted() { ++calls; }
};

// The same object and method may be registered twice and is then called twice per Invoke. A
// removal takes away one registration and not both, so the calls go from 2 to 3 on the next
// Invoke.
TEST(CustomUnityEventTest, RecordsEveryRegistrationByName) {
  CustomUnityEvent event;
  event.Invoke();  // no listeners: nothing happens
  Listener a;
  event.AddListener(&a, &Listener::OnGameStarted, "OnGameStarted");
  event.AddListener(&a, &Listener::OnGameStarted, "OnGameStarted");
  event.AddListener([] {}, "Lambda");
  EXPECT_EQ(event.ListenersNames,
            (std::vector<std::string>{"OnGameStarted", "OnGameStarted", "Lambda"}));
  event.Invoke();
  EXPECT_EQ(a.calls, 2);

  event.RemoveListener(&a, &Listener::OnGameStarted, "OnGameStarted");
  EXPECT_EQ(event.ListenersCount(), 2);
  event.Invoke();
  EXPECT_EQ(a.calls, 3);
  // A name that was never added removes nothing.
  event.RemoveListener(&a, &Listener::OnGameStarted, "Other");
  EXPECT_EQ(event.ListenersCount(), 2);
}

// The name alone decides: b is turned away although it is another object, because a already holds
// OnGameStarted. Removing a frees the name, and b can then be added.
TEST(HashSetUnityEventTest, OneListenerPerMethodName) {
  HashSetUnityEvent event;
  Listener a, b;
  event.AddListener(&a, &Listener::OnGameStarted, "OnGameStarted");
  event.AddListener(&b, &Listener::OnGameStarted, "OnGameStarted");
  event.Invoke();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
  EXPECT_EQ(event.ListenersNames.size(), 1u);

  event.RemoveListener(&a, &Listener::OnGameStarted, "OnGameStarted");
  EXPECT_TRUE(event.ListenersNames.empty());
  event.AddListener(&b, &Listener::OnGameStarted, "OnGameStarted");
  event.Invoke();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
}

// Has a field of its own, so that a listener can show that the derived record arrived through the
// base pointer.
struct RoundData : GameData {
  int round = 3;
};

TEST(GSUnityEventTest, ListenerGetsTheRecordAndCompletesWithADelay) {
  GSUnityEvent event;
  std::vector<int> seen;
  event.AddListener(
      [&](GSCompletionCallback done, std::shared_ptr<GameData> data) {
        // The static cast does no check at run time. It is valid because this test invokes the
        // event with a RoundData.
        seen.push_back(std::static_pointer_cast<RoundData>(data)->round);
        done(0.5f);
      },
      "OnRoundFinished");
  // A value the listener never passes, so a callback that was not run cannot be mistaken for a
  // reported delay.
  float delay = -1;
  event.Invoke([&](float seconds) { delay = seconds; }, std::make_shared<RoundData>());
  EXPECT_EQ(seen, std::vector<int>{3});
  EXPECT_EQ(delay, 0.5f);
  EXPECT_EQ(event.ListenersNames, std::vector<std::string>{"OnRoundFinished"});
}

class Screen : public engine::Component {
 public:
  void OnRoomReady(const std::string& text) { got = text; }
  std::string got;
};

class TypedEvents : public EngineTest {};

TEST_F(TypedEvents, ListenersOfADestroyedObjectAreDropped) {
  StringUE event;
  auto* screen = engine::GameObject::Create("screen")->AddComponent<Screen>();
  event.AddListener(screen, &Screen::OnRoomReady, "OnRoomReady");
  event.Invoke("room-1");
  EXPECT_EQ(screen->got, "room-1");
  engine::Object::Destroy(&screen->gameObject());
  // Lets a frame pass so that the destruction has been carried out before the event is invoked
  // again.
  Frames(1);
  event.Invoke("room-2");  // must not reach the destroyed screen
  // The count is read after the Invoke, so this does not settle whether the listener is dropped at
  // the destruction or during that Invoke.
  EXPECT_EQ(event.ListenerCount(), 0);
}

class AppWideEvents : public EngineTest {};

// The loop enters LoadingScene twice and MenuScene once, hence the counts 2 and 1. The listeners
// are added only once, to the holder made in InitScene, so that holder has to live through the
// later scene loads.
TEST_F(AppWideEvents, LoadingSceneStartIsAnnouncedEveryTime) {
  engine::SceneManager::RegisterScene("InitScene", 0, [] {
    engine::GameObject::Create("holder")->AddComponent<GeneralEventsHolder>();
  });
  engine::SceneManager::RegisterScene("LoadingScene", 1, [] {
    engine::GameObject::Create("observer")->AddComponent<LoadingSceneObserver>();
  });
  engine::SceneManager::RegisterScene("MenuScene", 3, [] {
    engine::GameObject::Create("observer")->AddComponent<MainMenuObserver>();
  });
  engine::SceneManager::LoadScene("InitScene");
  auto* holder = GeneralEventsHolder::Instance();
  ASSERT_NE(holder, nullptr);
  int loading = 0, menu = 0;
  holder->OnLoadingSceneStarted.AddListener([&] { ++loading; }, "OnLoadingSceneStarted");
  holder->OnMainMenuSceneStarted.AddListener([&] { ++menu; }, "OnMainMenuSceneStarted");

  for (const char* scene : {"LoadingScene", "MenuScene", "LoadingScene"}) {
    engine::SceneManager::LoadScene(scene);
    Frames(2);
  }
  EXPECT_EQ(loading, 2);
  EXPECT_EQ(menu, 1);
}

// Nothing is set up beforehand, so the first Instance call has to make the object. The listener
// added through the first pointer hears an event raised through a second Instance call, and one
// object is found at the end, so both calls reach the same one.
TEST_F(AppWideEvents, ActiveEventsListenersIsMadeOnFirstUse) {
  ActiveEventsListeners* listeners = ActiveEventsListeners::Instance();
  ASSERT_NE(listeners, nullptr);
  EXPECT_EQ(listeners->gameObject().name(), "[(ActiveEventsListeners)]");
  std::vector<std::string> opened;
  listeners->OnActiveEventMenuTabOpened.AddListener(
      [&](const std::string& event, const std::string& tab) {
        opened.push_back(event + "/" + tab);
      },
      "OnTabOpened");
  ActiveEventsListeners::Instance()->OnActiveEventMenuTabOpened.Invoke("event_00", "quests");
  EXPECT_EQ(opened, std::vector<std::string>{"event_00/quests"});
  EXPECT_EQ(engine::FindObjectsOfType<ActiveEventsListeners>(true).size(), 1u);
}

}  // namespace
