#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <time.h>

#include "engine/log.h"

namespace engine {

namespace {
// The calling thread's processor time.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

namespace {
Engine* g_current = nullptr;

template <class F>
void ForEachEnabledComponent(const Engine& world, F&& fn) {
  // Collected first: a callback may create or destroy objects.
  std::vector<Ref<Component>> targets;
  world.ForEachObject(false, [&](GameObject& g) {
    for (auto& c : g.components())
      if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
  });
  for (auto& t : targets)
    if (t) fn(*t);
}
}  // namespace

// ---------------------------------------------------------------------------------
// Construction

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : _options(std::move(options)),
      _clock(_options.manualClock, _options.clockStartMs, _options.localOffsetMinutes),
      _routines(_clock.state()),
      _timedCalls(_clock.state()),
      _lifecycle(_clock.state(), _routines, _timedCalls),
      _scenes(_lifecycle),
      _mainQueue(std::make_shared<MainThreadQueue>()),
      _mainThreadId(std::this_thread::get_id()) {
  if (g_current) Debug::LogWarning("Engine: a second engine replaces the current one");
  g_current = this;
  _prefs = _options.prefs ? _options.prefs : std::make_shared<MemoryPrefsStore>();
  _rng.seed(_options.seed);
  _scenes.SplitLoads(_options.splitSceneLoads);
  detail::InstallMainThreadQueue(_mainQueue);
  _app.dataPath = DefaultDataFolder();
}

Engine::~Engine() {
  // Routines first: their frames hold references into components.
  _routines.DestroyAll();
  _timedCalls.Clear();
  _scenes.DestroyAll();
  detail::RemoveMainThreadQueue(_mainQueue.get());
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    Debug::LogError("Engine::Current: no engine exists");
    std::abort();
  }
  return *g_current;
}
bool Engine::HasCurrent() {
  return g_current != nullptr;
}

// ---------------------------------------------------------------------------------
// Frames

void Engine::Advance(double seconds) {
  double remaining = seconds;
  const double step = _options.fixedStep > 0 ? _options.fixedStep : 1.0 / 60.0;
  while (remaining > detail::kTimeEpsilon) {
    double dt = remaining < step - detail::kTimeEpsilon ? remaining : step;
    Step(dt);
    remaining -= dt;
  }
}

void Engine::AdvanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(_options.fixedStep);
}

// One frame, in this order: the clocks move; the build of a scene whose load was split
// from the last frame; work posted from other threads; Start of
// the components enabled since the last frame; Update; the update hooks; the timed calls
// that are due; the routines whose wait is over; LateUpdate; the late hooks; the routines
// waiting for the end of the frame; the scene loads asked for; the destruction asked for.
void Engine::Step(double dt) {
  if (_inFrame) {
    Debug::LogError("Engine::Step called from inside a frame");
    return;
  }
  _inFrame = true;
  _clock.BeginFrame(dt);

  _scenes.BuildWaiting();
  _mainQueue->Drain();
  _lifecycle.RunStarts();
  _lifecycle.RunUpdates(false);
  for (size_t i = 0; i < _updateHooks.size(); ++i) {
    auto hook = _updateHooks[i].second;  // a hook may remove itself
    (*hook)();
  }
  _timedCalls.Run();
  _routines.Run(false);
  _lifecycle.RunUpdates(true);
  for (size_t i = 0; i < _lateHooks.size(); ++i) {
    auto hook = _lateHooks[i].second;  // a hook may remove itself
    (*hook)();
  }
  _routines.Run(true);
  _scenes.ProcessLoads();
  _lifecycle.ProcessDestroys();
  _lifecycle.Compact();
  _inFrame = false;
}

int64_t Engine::Run(const RunOptions& options) {
  using clock = std::chrono::steady_clock;
  const int fps = options.targetFps > 0 ? options.targetFps : 60;
  const auto frameLength =
      std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // Frames that start early for work that came in are still this far apart, so that a
  // stream of messages cannot spin the loop.
  const auto shortestFrame = frameLength / 8;
  auto start = clock::now();
  auto last = start;
  auto next = start;
  int64_t frames = 0;
  while (!_quitRequested) {
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds >= 0 &&
        std::chrono::duration<double>(clock::now() - start).count() >= options.maxSeconds)
      break;
    auto now = clock::now();
    double dt =
        _options.manualClock ? 1.0 / fps : std::chrono::duration<double>(now - last).count();
    dt = std::min(dt, 1.0 / 3.0);  // a stalled frame does not fast-forward the world
    if (options.clockSpeed > 0) dt *= options.clockSpeed;
    last = now;
    const auto frameStart = now;
    const double cpuStart = options.frameTimed ? ThreadCpuSeconds() : 0;
    Step(dt);
    ++frames;
    if (options.frameTimed)
      options.frameTimed(std::chrono::duration<double>(clock::now() - frameStart).count(),
                         ThreadCpuSeconds() - cpuStart);
    if (options.afterFrame) options.afterFrame();
    if (_quitRequested) break;
    next += frameLength;
    if (next <= clock::now()) {
      next = clock::now();
      continue;
    }
    if (_options.manualClock) {
      // Frames of a fixed length: an early frame would run the clocks ahead.
      std::this_thread::sleep_until(next);
      continue;
    }
    const bool early = _idleWaiter ? _idleWaiter(next) : _mainQueue->WaitUntil(next);
    if (early && !_quitRequested) {
      if (clock::now() < frameStart + shortestFrame)
        std::this_thread::sleep_until(frameStart + shortestFrame);
      next = clock::now();  // the frames go on from this one
    }
  }
  if (_quitRequested) ForEachEnabledComponent(*this, [](Component& c) { c.OnApplicationQuit(); });
  return frames;
}

int Engine::SetIdleWaiter(IdleWaiter waiter) {
  _idleWaiter = std::move(waiter);
  _idleWaiterId = _nextHookId++;
  return _idleWaiterId;
}

void Engine::ClearIdleWaiter(int id) {
  if (id != _idleWaiterId) return;
  _idleWaiter = nullptr;
  _idleWaiterId = 0;
}

int Engine::AddUpdateHook(std::function<void()> hook) {
  _updateHooks.emplace_back(_nextHookId,
                            std::make_shared<const std::function<void()>>(std::move(hook)));
  return _nextHookId++;
}
int Engine::AddLateUpdateHook(std::function<void()> hook) {
  _lateHooks.emplace_back(_nextHookId,
                          std::make_shared<const std::function<void()>>(std::move(hook)));
  return _nextHookId++;
}
void Engine::RemoveHook(int id) {
  std::erase_if(_updateHooks, [id](auto& p) { return p.first == id; });
  std::erase_if(_lateHooks, [id](auto& p) { return p.first == id; });
}

// ---------------------------------------------------------------------------------
// Application state

void Engine::SetApplicationFocus(bool focused) {
  _focused = focused;
  ForEachEnabledComponent(*this, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetApplicationPause(bool paused) {
  _paused = paused;
  ForEachEnabledComponent(*this, [paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace engine
