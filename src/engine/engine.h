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
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/lifecycle.h"
#include "engine/main_thread.h"
#include "engine/prefs.h"
#include "engine/routine.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/timed_calls.h"

namespace engine {

// The runtime: the frame loop over the parts it owns (the clocks, the routine scheduler,
// the timed calls, the component lifecycle, the scenes and the main-thread queue). One
// engine is current at a time (the program's, or a test's); the static faces (Time,
// SceneManager, PlayerPrefs, ...) reach it through Current().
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
    // A scene load at the end of a frame unloads the old scene there and builds the new
    // one at the start of the next frame (the program's loop: no frame carries both).
    bool splitSceneLoads = false;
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
    // The frame clock runs this many times as fast as the wall clock (automated runs that
    // nobody watches); the UTC clock stays the wall clock.
    double clockSpeed = 1;
    // Called after every frame (a window draws the frame and reads its events here).
    std::function<void()> afterFrame;
    // Told how long each frame's work took: wall-clock seconds (the wait after it left out)
    // and the main thread's processor seconds in it (what the frame itself computed, not the
    // time other programs held the processor).
    std::function<void(double seconds, double cpuSeconds)> frameTimed;
  };
  int64_t Run(const RunOptions& options);
  bool inFrame() const { return _inFrame; }

  // How Run waits between frames: a service that can block on its own activity (the HTTP
  // client) waits until `deadline`, returning true when it ended early because an answer
  // or a post to the main-thread queue came in; the next frame then starts at once, so the
  // answer reaches its callback without waiting for the frame after. Without a waiter the
  // loop waits on the main-thread queue. The last one set is used; an id clears its own.
  using IdleWaiter = std::function<bool(std::chrono::steady_clock::time_point deadline)>;
  int SetIdleWaiter(IdleWaiter waiter);
  void ClearIdleWaiter(int id);
  double fixedStep() const { return _options.fixedStep; }
  void SetFixedStep(double step) { _options.fixedStep = step; }

  // Per-frame work of systems that are not components (tween drivers); after Update.
  int AddUpdateHook(std::function<void()> hook);
  int AddLateUpdateHook(std::function<void()> hook);
  void RemoveHook(int id);

  // ---- the parts
  FrameClock& clock() { return _clock; }
  RoutineScheduler& routines() { return _routines; }
  TimedCalls& timedCalls() { return _timedCalls; }
  Lifecycle& lifecycle() { return _lifecycle; }
  SceneDirector& scenes() { return _scenes; }
  const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return _mainQueue; }
  std::thread::id mainThreadId() const { return _mainThreadId; }

  // ---- application state
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);
  bool focused() const { return _focused; }
  bool paused() const { return _paused; }
  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

  struct AppInfo {
    std::string version = "1.0.0";
    std::string identifier = "com.baloot.client";
    std::string platform = "Android";
    std::string dataPath;
    int targetFrameRate = 60;
  };
  AppInfo& app() { return _app; }

  // ---- services of the runtime
  PrefsStore& prefs() { return *_prefs; }
  void SetPrefs(std::shared_ptr<PrefsStore> store) { _prefs = std::move(store); }
  std::mt19937_64& rng() { return _rng; }

  // ---- time (the clock's)
  using TimeState = FrameTime;
  const TimeState& timeState() const { return _clock.state(); }
  TimeState& timeState() { return _clock.state(); }
  int64_t UtcNowMs() const { return _clock.UtcNowMs(); }
  void SetUtcNowMs(int64_t ms) { _clock.SetUtcNowMs(ms); }
  int LocalOffsetMinutes(int64_t utcMs) const { return _clock.LocalOffsetMinutes(utcMs); }
  void SetLocalOffsetMinutes(int minutes) { _clock.SetLocalOffsetMinutes(minutes); }

  // ---- introspection (tests, the tree dump)
  std::vector<GameObject*> RootObjects(bool includeSurvivors = true) const {
    return _scenes.RootObjects(includeSurvivors);
  }
  template <class F>
  void ForEachObject(bool includeInactive, F&& fn) const {
    _scenes.ForEachObject(includeInactive, std::forward<F>(fn));
  }
  size_t RunningRoutineCount() const { return _routines.RunningCount(); }
  size_t PendingTimerCount() const { return _timedCalls.PendingCount(); }

  // ---- tasks of no component
  template <class T>
  Future<T> Spawn(Task<T> task) {
    return _routines.Spawn(std::move(task));
  }

  // ---- scenes (the scene director's); a load asked for inside a frame ends that frame
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    _scenes.Register(std::move(name), buildIndex, std::move(builder));
  }
  bool HasScene(std::string_view name) const { return _scenes.Has(name); }
  void LoadScene(std::string_view name) { _scenes.Load(name, _inFrame); }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    return _scenes.LoadAsync(name);
  }
  Scene ActiveScene() const { return _scenes.Active(); }
  Event<Scene, LoadSceneMode>& sceneLoaded() { return _scenes.loaded(); }
  void RegisterPrefab(std::string key, Prefab prefab) {
    _scenes.RegisterPrefab(std::move(key), std::move(prefab));
  }
  const Prefab* FindPrefab(std::string_view key) const { return _scenes.FindPrefab(key); }

 private:
  // Declared in the order of their construction: each part refers only to those above it.
  Options _options;
  FrameClock _clock;
  RoutineScheduler _routines;
  TimedCalls _timedCalls;
  Lifecycle _lifecycle;
  SceneDirector _scenes;
  std::shared_ptr<MainThreadQueue> _mainQueue;
  std::thread::id _mainThreadId;

  bool _inFrame = false;
  bool _focused = true, _paused = false, _quitRequested = false;
  AppInfo _app;
  std::shared_ptr<PrefsStore> _prefs;
  std::mt19937_64 _rng;

  int _nextHookId = 1;
  // Shared, so that a frame holds each hook it calls without copying the callable.
  using Hook = std::shared_ptr<const std::function<void()>>;
  std::vector<std::pair<int, Hook>> _updateHooks, _lateHooks;
  IdleWaiter _idleWaiter;
  int _idleWaiterId = 0;
};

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
