#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/main_thread.h"
#include "engine/prefs.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"

namespace engine {

struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool survivors = false;  // the scene of objects kept across loads
  std::vector<std::unique_ptr<GameObject>> roots;
};

struct RoutineChain {
  uint64_t id = 0;
  std::string name;
  std::coroutine_handle<> root;
  PromiseBase* rootPromise = nullptr;
  std::coroutine_handle<> leaf;
  Wait wait;
  Component* owner = nullptr;
  std::weak_ptr<LifeToken> ownerLife;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  bool parked = false;  // suspended on a wait
  std::function<void(PromiseBase&)> onFinished;
};

// The runtime: the object world, the frame loop and the clocks. One engine is current
// at a time (the program's, or a test's); the static faces (Time, SceneManager,
// PlayerPrefs, ...) reach it through Current().
class Engine {
 public:
  struct Options {
    // Manual: frames advance only through Advance/Step, at `fixedStep`; the clocks follow.
    bool manualClock = true;
    double fixedStep = 1.0 / 60.0;
    int64_t clockStartMs = 1767225600000;  // 2026-01-01T00:00:00Z
    int localOffsetMinutes = 0;
    uint64_t seed = 12345;
    std::shared_ptr<PrefsStore> prefs;  // in-memory when empty
  };

  Engine();
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // ---- the frame loop
  // Steps frames of fixedStep (a shorter last one) until `seconds` have passed.
  void Advance(double seconds);
  void AdvanceFrames(int frames);
  void Step(double dt);  // exactly one frame of dt seconds
  // Real-time loop for the program: frames at the target rate until Application::Quit,
  // maxSeconds or maxFrames (negative: no limit). Returns the number of frames run.
  struct RunOptions {
    int targetFps = 60;
    double maxSeconds = -1;
    int64_t maxFrames = -1;
  };
  int64_t Run(const RunOptions& options);
  bool inFrame() const { return inFrame_; }
  double fixedStep() const { return options_.fixedStep; }
  void SetFixedStep(double step) { options_.fixedStep = step; }

  // Per-frame work of systems that are not components (tween drivers); after Update.
  int AddUpdateHook(std::function<void()> hook);
  int AddLateUpdateHook(std::function<void()> hook);
  void RemoveHook(int id);

  // ---- application state
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);
  bool focused() const { return focused_; }
  bool paused() const { return paused_; }
  void RequestQuit();
  bool quitRequested() const { return quitRequested_; }

  // ---- services of the runtime
  PrefsStore& prefs() { return *prefs_; }
  void SetPrefs(std::shared_ptr<PrefsStore> store) { prefs_ = std::move(store); }
  std::mt19937_64& rng() { return rng_; }
  const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainQueue_; }
  std::thread::id mainThreadId() const { return mainThreadId_; }

  // ---- introspection (tests, the tree dump)
  std::vector<GameObject*> RootObjects(bool includeSurvivors = true) const;
  size_t RunningRoutineCount() const;
  size_t PendingTimerCount() const;

  // ---- internals shared with the faces
  struct TimeState {
    int64_t frameCount = 0;
    double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
    double smoothDeltaTime = 0;
    float timeScale = 1;
  };
  const TimeState& timeState() const { return time_; }
  TimeState& timeState() { return time_; }
  int64_t UtcNowMs() const;
  void SetUtcNowMs(int64_t ms);
  int LocalOffsetMinutes(int64_t utcMs) const;
  void SetLocalOffsetMinutes(int minutes);

  struct AppInfo {
    std::string version = "1.0.0";
    std::string identifier = "com.baloot.client";
    std::string platform = "Android";
    std::string dataPath;
    int targetFrameRate = 60;
  };
  AppInfo& app() { return app_; }

  // Objects
  GameObject* CreateObject(std::string name, Transform* parent);
  void RequestDestroy(Object* object, float delay);
  void DestroyNow(Object* object);
  void MarkSurvivor(Object* object);
  void Reparent(GameObject& object, Transform* parent);
  SceneData* SceneOf(const GameObject& object) const;
  SceneData& survivorScene() { return *survivors_; }
  template <class F>
  void ForEachObject(bool includeInactive, F&& fn) const;

  // Lifecycle
  void Attached(Component* component);
  void Activated(const std::vector<GameObject*>& objects);
  void Deactivated(const std::vector<GameObject*>& objects);
  void ComponentEnabledChanged(Component* component);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Routines
  RoutineHandle StartRoutine(Routine routine, Component* owner, std::string name);
  template <class T>
  Future<T> Spawn(Task<T> task);
  void StopRoutine(uint64_t id);
  void StopRoutines(Component* owner, std::string_view name, bool all);
  bool IsRoutineRunning(uint64_t id) const;
  RoutineChain* CurrentChainFor(PromiseBase&) const;

  // Timed calls
  void AddTimer(Component* owner, std::string name, double delay, double period,
                std::function<void()> fn);
  void CancelTimers(Component* owner, std::string_view name, bool all);
  bool HasTimer(const Component* owner, std::string_view name, bool any) const;

  // Scenes
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  std::string SceneNameForIndex(int buildIndex) const;
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  Scene ActiveScene() const;
  Event<Scene, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
  void RegisterPrefab(std::string key, Prefab prefab);
  const Prefab* FindPrefab(std::string_view key) const;

 private:
  RoutineHandle StartChain(std::coroutine_handle<> root, PromiseBase* rootPromise, Component* owner,
                           std::string name, std::function<void(PromiseBase&)> onFinished);
  void ResumeChain(RoutineChain& chain);
  void FinishChain(RoutineChain& chain);
  void DestroyChain(RoutineChain& chain);
  void RunRoutines(bool endOfFrame);
  void RunTimers();
  void RunStarts();
  void RunUpdates(bool late);
  void ProcessSceneLoads();
  void ProcessDestroys();
  void Compact();
  void PerformLoad(const std::string& name);
  static std::vector<Ref<Component>> BehavioursOf(const std::vector<GameObject*>& objects);
  void Disable(Component* c, bool cancelTimers);
  void WakeComponent(Component* c);
  void QueueStart(Component* c);
  void DestroyTree(GameObject* root);
  std::unique_ptr<GameObject> DetachOwned(GameObject& object);

  Options options_;
  TimeState time_;
  bool inFrame_ = false;
  bool focused_ = true, paused_ = false, quitRequested_ = false;
  AppInfo app_;

  std::shared_ptr<PrefsStore> prefs_;
  std::mt19937_64 rng_;
  std::shared_ptr<MainThreadQueue> mainQueue_;
  std::thread::id mainThreadId_;

  // Clock
  int64_t clockBaseMs_ = 0;
  double clockBaseUnscaled_ = 0;
  int64_t realOffsetMs_ = 0;
  int localOffsetMinutes_ = 0;
  bool localOffsetSet_ = false;

  // World
  std::vector<std::unique_ptr<SceneData>> scenes_;  // [0] survivors, [1] active
  SceneData* survivors_ = nullptr;
  SceneData* active_ = nullptr;
  SceneData* building_ = nullptr;  // scene under construction during a load
  int nextSceneHandle_ = 1;
  std::vector<Component*> behaviours_;  // update order; null slots compacted each frame
  bool behavioursDirty_ = false;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingWake_;
  std::vector<Ref<Component>> startQueue_;

  struct PendingDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue_;

  // Routines
  std::vector<std::unique_ptr<RoutineChain>> chains_;
  std::unordered_map<uint64_t, RoutineChain*> chainById_;
  uint64_t nextChainId_ = 1;
  RoutineChain* resuming_ = nullptr;

  // Timers
  struct Timer {
    uint64_t id;
    Component* owner;
    std::string name;
    double due;
    double period;  // < 0: once
    int64_t frame;  // frame in which it was scheduled
    std::function<void()> fn;
  };
  struct TimerKey {
    double due;
    uint64_t seq;
    uint64_t id;
    bool operator>(const TimerKey& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  std::unordered_map<uint64_t, Timer> timers_;
  std::priority_queue<TimerKey, std::vector<TimerKey>, std::greater<TimerKey>> timerHeap_;
  uint64_t nextTimerId_ = 1, nextTimerSeq_ = 1;

  // Scenes
  struct SceneEntry {
    int buildIndex;
    SceneBuilder builder;
  };
  std::map<std::string, SceneEntry, std::less<>> sceneRegistry_;
  std::deque<std::string> pendingLoads_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  Event<Scene, LoadSceneMode> sceneLoaded_;
  std::map<std::string, Prefab, std::less<>> prefabs_;

  // Hooks
  int nextHookId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> updateHooks_, lateHooks_;
};

template <class F>
void Engine::ForEachObject(bool includeInactive, F&& fn) const {
  auto visit = [&](const SceneData& s) {
    for (auto& root : s.roots) {
      root->Visit(includeInactive, [&](const GameObject& g) {
        fn(const_cast<GameObject&>(g));
        return true;
      });
    }
  };
  if (active_) visit(*active_);
  if (building_ && building_ != active_) visit(*building_);
  visit(*survivors_);
}

template <class T>
Future<T> Engine::Spawn(Task<T> task) {
  Future<T> future;
  auto h = task.release();
  if (!h) {
    future.Fail("empty task");
    return future;
  }
  PromiseBase* p = &h.promise();
  StartChain(h, p, nullptr, {}, [future, h](PromiseBase& base) mutable {
    if (base.exception) {
      try {
        std::rethrow_exception(base.exception);
      } catch (const std::exception& e) {
        future.Fail(e.what());
      } catch (...) {
        future.Fail("unknown error");
      }
      return;
    }
    if constexpr (std::is_void_v<T>)
      future.Resolve();
    else
      future.Resolve(std::move(*h.promise().value));
  });
  return future;
}

// Runs a task that belongs to no component (the engine's own async work); its result
// arrives through the returned future.
template <class T>
Future<T> Spawn(Task<T> task) {
  return Engine::Current().Spawn(std::move(task));
}

// Finds components anywhere in the loaded scenes, in hierarchy order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine::Current().ForEachObject(includeInactive, [&](GameObject& g) {
    if (!found) found = g.GetComponent<T>();
  });
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Current().ForEachObject(includeInactive, [&](GameObject& g) {
    for (T* c : g.GetComponents<T>()) out.push_back(c);
  });
  return out;
}

}  // namespace engine
