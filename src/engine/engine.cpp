#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/log.h"

namespace engine {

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
    : options_(std::move(options)),
      clock_(options_.manualClock, options_.clockStartMs, options_.localOffsetMinutes),
      routines_(clock_.state()),
      timedCalls_(clock_.state()),
      lifecycle_(clock_.state(), routines_, timedCalls_),
      scenes_(lifecycle_),
      mainQueue_(std::make_shared<MainThreadQueue>()),
      mainThreadId_(std::this_thread::get_id()) {
  if (g_current) Debug::LogWarning("Engine: a second engine replaces the current one");
  g_current = this;
  prefs_ = options_.prefs ? options_.prefs : std::make_shared<MemoryPrefsStore>();
  rng_.seed(options_.seed);
  detail::InstallMainThreadQueue(mainQueue_);
  app_.dataPath = DefaultDataFolder();
}

Engine::~Engine() {
  // Routines first: their frames hold references into components.
  routines_.DestroyAll();
  timedCalls_.Clear();
  scenes_.DestroyAll();
  detail::RemoveMainThreadQueue(mainQueue_.get());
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
  const double step = options_.fixedStep > 0 ? options_.fixedStep : 1.0 / 60.0;
  while (remaining > detail::kTimeEpsilon) {
    double dt = remaining < step - detail::kTimeEpsilon ? remaining : step;
    Step(dt);
    remaining -= dt;
  }
}

void Engine::AdvanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(options_.fixedStep);
}

// One frame, in this order: the clocks move; work posted from other threads; Start of
// the components enabled since the last frame; Update; the update hooks; the timed calls
// that are due; the routines whose wait is over; LateUpdate; the late hooks; the routines
// waiting for the end of the frame; the scene loads asked for; the destruction asked for.
void Engine::Step(double dt) {
  if (inFrame_) {
    Debug::LogError("Engine::Step called from inside a frame");
    return;
  }
  inFrame_ = true;
  clock_.BeginFrame(dt);

  mainQueue_->Drain();
  lifecycle_.RunStarts();
  lifecycle_.RunUpdates(false);
  for (size_t i = 0; i < updateHooks_.size(); ++i) {
    auto hook = updateHooks_[i].second;
    hook();
  }
  timedCalls_.Run();
  routines_.Run(false);
  lifecycle_.RunUpdates(true);
  for (size_t i = 0; i < lateHooks_.size(); ++i) {
    auto hook = lateHooks_[i].second;
    hook();
  }
  routines_.Run(true);
  scenes_.ProcessLoads();
  lifecycle_.ProcessDestroys();
  lifecycle_.Compact();
  inFrame_ = false;
}

int64_t Engine::Run(const RunOptions& options) {
  using clock = std::chrono::steady_clock;
  const int fps = options.targetFps > 0 ? options.targetFps : 60;
  const auto frameLength = std::chrono::duration<double>(1.0 / fps);
  auto start = clock::now();
  auto last = start;
  auto next = start;
  int64_t frames = 0;
  while (!quitRequested_) {
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds >= 0 &&
        std::chrono::duration<double>(clock::now() - start).count() >= options.maxSeconds)
      break;
    auto now = clock::now();
    double dt =
        options_.manualClock ? 1.0 / fps : std::chrono::duration<double>(now - last).count();
    dt = std::min(dt, 1.0 / 3.0);  // a stalled frame does not fast-forward the world
    if (options.clockSpeed > 0) dt *= options.clockSpeed;
    last = now;
    Step(dt);
    ++frames;
    next += std::chrono::duration_cast<clock::duration>(frameLength);
    if (next > clock::now())
      std::this_thread::sleep_until(next);
    else
      next = clock::now();
  }
  if (quitRequested_) ForEachEnabledComponent(*this, [](Component& c) { c.OnApplicationQuit(); });
  return frames;
}

int Engine::AddUpdateHook(std::function<void()> hook) {
  updateHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}
int Engine::AddLateUpdateHook(std::function<void()> hook) {
  lateHooks_.emplace_back(nextHookId_, std::move(hook));
  return nextHookId_++;
}
void Engine::RemoveHook(int id) {
  std::erase_if(updateHooks_, [id](auto& p) { return p.first == id; });
  std::erase_if(lateHooks_, [id](auto& p) { return p.first == id; });
}

// ---------------------------------------------------------------------------------
// Application state

void Engine::SetApplicationFocus(bool focused) {
  focused_ = focused;
  ForEachEnabledComponent(*this, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SetApplicationPause(bool paused) {
  paused_ = paused;
  ForEachEnabledComponent(*this, [paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace engine
