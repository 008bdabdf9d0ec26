/*
 * Pins down how long three kinds of singleton live and what a second copy does. Kept managers
 * survive scene loads and outlast newcomers, scene managers change with their scene, and lazy ones
 * are made by the first Instance call. The tests place components by hand or through registered
 * scenes, then run a frame so that a pending destroy takes effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "foundation/singleton.h"
#include "support/engine_fixture.h"

namespace {

class KeptManager : public Singleton<KeptManager> {
 public:
  // The base call goes first because it settles which copy is the instance. The answer is stored
  // so that a test can see what a duplicate learns during its own Awake.
  void Awake() override {
    Singleton::Awake();
    wokeAsInstance = IsInstance();
  }
  bool wokeAsInstance = false;
};

class TableManager : public SceneSingleton<TableManager> {};

}  // namespace

namespace some::ns {
// Sits in a named namespace, which shows that the object name "[(LazyManager)]" leaves the
// namespace out.
class LazyManager : public LazySingleton<LazyManager> {};
}  // namespace some::ns

namespace {

using some::ns::LazyManager;
using testing_support::EngineTest;

class Singletons : public EngineTest {
 protected:
  template <class T>
  T* Place(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  template <class T>
  static int CountOf() {
    return static_cast<int>(engine::FindObjectsOfType<T>(true).size());
  }
};

TEST_F(Singletons, SecondCopyIsDestroyedWithItsObject) {
  auto* first = Place<KeptManager>("first");
  engine::Ref<engine::GameObject> secondObject = &Place<KeptManager>("second")->gameObject();
  EXPECT_EQ(KeptManager::Instance(), first);
  EXPECT_TRUE(first->wokeAsInstance);
  // The copy can still be reached until a frame has run, but it already knows that it is not the
  // instance.
  EXPECT_FALSE(secondObject->GetComponent<KeptManager>()->wokeAsInstance);
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(KeptManager::Instance(), first);
  EXPECT_TRUE(first->gameObject().isDontDestroyOnLoad());
}

TEST_F(Singletons, PlacedManagersLiveAsTheirKindSays) {
  KeptManager* kept = nullptr;
  TableManager* tableA = nullptr;
  TableManager* tableB = nullptr;
  engine::SceneManager::RegisterScene("A", 0, [&] {
    kept = Place<KeptManager>("kept");
    tableA = Place<TableManager>("tableA");
  });
  engine::SceneManager::RegisterScene("B", 1, [&] {
    Place<KeptManager>("keptAgain");  // a scene loaded again brings its copy
    tableB = Place<TableManager>("tableB");
  });
  engine::SceneManager::RegisterScene("C", 2, [] {});
  EXPECT_EQ(KeptManager::Instance(), nullptr);  // before its object exists

  engine::SceneManager::LoadScene("A");
  EXPECT_EQ(KeptManager::Instance(), kept);
  EXPECT_EQ(TableManager::Instance(), tableA);

  engine::SceneManager::LoadScene("B");
  Frames(1);
  EXPECT_EQ(KeptManager::Instance(), kept);
  EXPECT_EQ(CountOf<KeptManager>(), 1);
  EXPECT_EQ(TableManager::Instance(), tableB);

  engine::SceneManager::LoadScene("C");
  Frames(1);
  EXPECT_EQ(TableManager::Instance(), nullptr);  // its scene is gone
  EXPECT_EQ(KeptManager::Instance(), kept);
}

TEST_F(Singletons, LazyInstanceIsMadeOnFirstUseOnly) {
  EXPECT_EQ(CountOf<LazyManager>(), 0);
  LazyManager* first = LazyManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "[(LazyManager)]");
  EXPECT_TRUE(first->gameObject().isDontDestroyOnLoad());
  EXPECT_EQ(LazyManager::Instance(), first);
  EXPECT_EQ(CountOf<LazyManager>(), 1);

  engine::Object::Destroy(&first->gameObject());
  Frames(1);
  // Not compared with first, since a new object may be given the old address.
  LazyManager* second = LazyManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CountOf<LazyManager>(), 1);
  EXPECT_EQ(LazyManager::Instance(), second);
}

// Every test has its own engine: what a former test made is gone.
TEST_F(Singletons, InstancesDoNotOutliveTheirEngine) {
  EXPECT_EQ(KeptManager::Instance(), nullptr);
  EXPECT_EQ(TableManager::Instance(), nullptr);
  // Counted, because asking LazyManager for its Instance would create one. By default gtest runs a
  // suite's tests in the order written, so those above have made their instances by now.
  EXPECT_EQ(CountOf<LazyManager>(), 0);
}

}  // namespace
