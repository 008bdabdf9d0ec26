#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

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
  void Awake() override { DontDestroyOnLoad(&gameObject()); }
};

struct SceneTest : EngineTest {
  std::vector<std::string> log;
  SceneTest() {
    g_log = &log;
    SceneManager::RegisterScene("InitScene", 0, [] {
      GameObject::Create("keeper")->AddComponent<Survivor>();
      GameObject::Create("logo")->AddComponent<Probe>();
    });
    SceneManager::RegisterScene("LoadingScene", 1,
                                [] { GameObject::Create("loader")->AddComponent<Probe>(); });
  }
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
  EXPECT_EQ(log,
            (std::vector<std::string>{"awake logo", "start logo", "destroy logo", "awake loader"}));
}

TEST_F(SceneTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("InitScene");
  struct Switcher : Component {
    std::string seenInFrame;
    void Update() override {
      if (!seenInFrame.empty()) return;
      SceneManager::LoadScene("LoadingScene");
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
  DontDestroyOnLoad(&l->gameObject());
  l->StartCoroutine(l->Run());
  Frames(10);
  EXPECT_TRUE(l->done);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithALogLine) {
  SceneManager::LoadScene("NoSuchScene");
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
  EXPECT_TRUE(LogContains("NoSuchScene"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
}

}  // namespace
