/*
 * Checks scene loading: when the old scene's objects go, when the new scene's builder runs, and
 * which objects live on. A scene is registered as a name, a build index and a function that
 * creates its objects; Probe components note their callbacks in a list reached through a global
 * pointer. A load asked for outside a frame happens inside the call, and one asked for during a
 * frame waits for its end. With splitSceneLoads the build then moves on to the start of the next
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Set for the life of a fixture and null otherwise, when Note drops what it is given.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
  void Awake() override { Note("awake "); }
  void Start() override { Note("start "); }
  void OnDestroy() override { Note("destroy "); }
  void Note(const char* what) {
    if (g_log) g_log->push_back(what + name());
  }
};

struct Survivor : Component {
  // Runs as part of the scene's own load, so the object is marked to stay before a later load
  // clears the scene.
  void Awake() override { DontDestroyOnLoad(&gameObject()); }
};

struct SceneTest : EngineTest {
  std::vector<std::string> log;
  SceneTest() {
    g_log = &log;
    RegisterScenes();
  }
  // Kept apart from the constructor because SplitLoadTest calls it again after restarting the
  // engine.
  static void RegisterScenes() {
    SceneManager::RegisterScene("InitScene", 0, [] {
      GameObject::Create("keeper")->AddComponent<Survivor>();
      GameObject::Create("logo")->AddComponent<Probe>();
    });
    SceneManager::RegisterScene("LoadingScene", 1,
                                [] { GameObject::Create("loader")->AddComponent<Probe>(); });
  }
  // Cleared before log is destroyed, so destroy calls from the base fixture's teardown are dropped
  // and not written to a dead list.
  ~SceneTest() override { g_log = nullptr; }
};

TEST_F(SceneTest, LoadingReplacesTheSceneAndKeepsSurvivors) {
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().AddListener(
      [&](Scene s, LoadSceneMode) { loaded.push_back(s.name); });
  SceneManager::LoadScene("InitScene");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "InitScene");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  GameObject* keeper = GameObject::Find("keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_TRUE(keeper->isDontDestroyOnLoad());
  Frames(1);
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScene");
  EXPECT_EQ(GameObject::Find("logo"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(loaded, (std::vector<std::string>{"InitScene", "LoadingScene"}));
  // logo started in the one frame that ran; loader was built after that frame, so it has woken but
  // not started.
  EXPECT_EQ(log,
            (std::vector<std::string>{"awake logo", "start logo", "destroy logo", "awake loader"}));
}

TEST_F(SceneTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("InitScene");
  struct Switcher : Component {
    std::string seenInFrame;
    void Update() override {
      // The object outlives the load and keeps updating, so without this check it would ask for
      // the scene again in later frames.
      if (!seenInFrame.empty()) return;
      SceneManager::LoadScene("LoadingScene");
      // Read right after the request, to show that the old scene is still the active one for the
      // rest of the frame.
      seenInFrame = SceneManager::GetActiveScene().name;
    }
  };
  auto* s = GameObject::Create("switcher")->AddComponent<Switcher>();
  DontDestroyOnLoad(&s->gameObject());
  Frames(1);
  EXPECT_EQ(s->seenInFrame, "InitScene");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScene");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  SceneManager::LoadScene("InitScene");
  auto op = SceneManager::LoadSceneAsync("LoadingScene");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.AddListener([&](AsyncOperation*) { ++completed; });
  std::vector<float> progress;
  // With activation held back, progress climbs to 0.9 and stops there; the rest comes once
  // activation is allowed.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    progress.push_back(op->progress());
  }
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_LT(progress.front(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "InitScene");
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScene");
}

TEST_F(SceneTest, RoutinesCanAwaitAnAsyncLoad) {
  struct Loader : Component {
    bool done = false;
    Routine Run() {
      co_await SceneManager::LoadSceneAsync("LoadingScene");
      done = true;
    }
  };
  auto* l = GameObject::Create("l")->AddComponent<Loader>();
  // The load destroys the old scene's objects, and a destroyed host takes its routines with it, so
  // Run would not get to set done.
  DontDestroyOnLoad(&l->gameObject());
  l->StartCoroutine(l->Run());
  Frames(10);
  EXPECT_TRUE(l->done);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithALogLine) {
  SceneManager::LoadScene("NoSuchScene");
  // The async form answers an unknown name with null, so callers have to check the operation
  // before using it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
  EXPECT_TRUE(LogContains("NoSuchScene"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
}

// The program's loop: an old scene's teardown and the next one's build fall in two frames.
struct SplitLoadTest : SceneTest {
  struct Switcher : Component {
    std::vector<std::string> next;  // loads to ask for in the next frame
    void Update() override {
      for (auto& name : next) SceneManager::LoadScene(name);
      next.clear();
    }
  };
  Switcher* switcher = nullptr;
  std::vector<std::string> loaded;
  SplitLoadTest() {
    auto options = DefaultOptions();
    options.splitSceneLoads = true;
    // Replaces the engine that the base constructor registered its scenes with, so the scenes and
    // the listener have to be set up after this line.
    RestartEngine(options);
    RegisterScenes();
    SceneManager::sceneLoaded().AddListener(
        [this](Scene s, LoadSceneMode) { loaded.push_back(s.name); });
    SceneManager::LoadScene("InitScene");  // outside a frame: at once
    switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    DontDestroyOnLoad(&switcher->gameObject());
    Frames(1);
    // Drops the notes of logo waking and starting. loaded is not cleared, so the lists expected
    // below begin with InitScene.
    log.clear();
  }
};

TEST_F(SplitLoadTest, TheOldSceneGoesAtTheEndOfTheFrameAndTheNewOneComesAtTheNextStart) {
  EXPECT_EQ(SceneManager::GetActiveScene().name, "InitScene");
  switcher->next = {"LoadingScene"};
  Frames(1);
  // Between the two: the old scene is destroyed, no scene is active, nothing is built yet.
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  EXPECT_EQ(log, (std::vector<std::string>{"destroy logo"}));
  EXPECT_EQ(GameObject::Find("logo"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"InitScene"}));
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScene");
  // The scene is built at the start of the frame, early enough for loader to get its Start in that
  // same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy logo", "awake loader", "start loader"}));
  EXPECT_EQ(loaded, (std::vector<std::string>{"InitScene", "LoadingScene"}));
}

TEST_F(SplitLoadTest, TwoLoadsInOneFrameEndOnTheLastAndEachSceneIsBuiltOnce) {
  // Both loads are asked for in one Update. The second does not cancel the first: they are carried
  // out in turn, so loaded names both and the objects of the last one remain.
  switcher->next = {"LoadingScene", "InitScene"};
  Frames(4);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "InitScene");
  EXPECT_EQ(loaded, (std::vector<std::string>{"InitScene", "LoadingScene", "InitScene"}));
  EXPECT_NE(GameObject::Find("logo"), nullptr);
  EXPECT_EQ(GameObject::Find("loader"), nullptr);
}

TEST_F(SplitLoadTest, AnAsyncLoadCompletesInTheFrameItsSceneIsBuilt) {
  auto op = SceneManager::LoadSceneAsync("LoadingScene");
  ASSERT_TRUE(op);
  int frames = 0;
  // The cap makes a load that never completes fail the test instead of hanging it.
  while (!op->isDone() && frames < 10) {
    Frames(1);
    ++frames;
    if (!op->isDone()) {
      EXPECT_NE(SceneManager::GetActiveScene().name, "LoadingScene");
    }
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScene");
  EXPECT_NE(GameObject::Find("loader"), nullptr);
}

TEST_F(SplitLoadTest, ALoadAskedOutsideAFrameWhileABuildWaitsReplacesIt) {
  auto op = SceneManager::LoadSceneAsync("LoadingScene");
  // Stops in the gap between teardown and build, which shows as an invalid active scene.
  for (int i = 0; i < 10 && SceneManager::GetActiveScene().IsValid(); ++i)
    Frames(1);  // up to the async load's teardown
  ASSERT_FALSE(SceneManager::GetActiveScene().IsValid());
  SceneManager::LoadScene("InitScene");
  // The replaced load counts as done though its scene was never built, so code waiting for it is
  // not left hanging.
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "InitScene");
  // Gives the dropped build the frames in which it would show up if it were still queued.
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "InitScene");
  EXPECT_EQ(GameObject::Find("loader"), nullptr);
}

}  // namespace
