/*
 * Drives coroutines as chains, each holding its outermost frame, the innermost one to resume and
 * the wait it is parked on. Waits are stamped with the frame that made them; Suspend stores one on
 * the chain, Run tests it against the frame times, and Resume continues the coroutine, then
 * finishes, destroys or keeps the chain. Code inside a routine may start or stop routines while
 * Run walks the list, so Destroy frees the coroutine but leaves its slot, which Run erases after
 * the walk.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

// ---------------------------------------------------------------------------------
// Waits

namespace detail {
// `leaf` may lie deeper than the chain's root; keeping it lets Resume continue the innermost
// coroutine directly. Setting `parked` is how Resume tells this suspension from one on a foreign
// awaitable.
void Suspend(PromiseBase& promise, std::coroutine_handle<> leaf, Wait wait) {
  RoutineChain* chain = promise.chain;
  if (!chain) {
    Debug::LogError("routine: a wait outside a started routine");
    return;
  }
  chain->leaf = leaf;
  chain->wait = std::move(wait);
  chain->parked = true;
}

// The end is absolute: 0.5 seconds asked for at time 2.0 gives until = 2.5. A negative length
// counts as zero, and as Run wants a later frame than the one stored here, even a zero wait lasts
// until the next frame.
Wait MakeSecondsWait(double seconds, bool realtime) {
  const auto& t = Engine::Current().timeState();
  Wait w;
  w.kind = realtime ? Wait::Kind::RealTime : Wait::Kind::ScaledTime;
  w.frame = t.frameCount;
  w.until = (realtime ? t.realtime : t.time) + std::max(0.0, seconds);
  return w;
}

Wait MakeFrameWait(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  w.frame = Engine::Current().timeState().frameCount;
  return w;
}

Wait MakePredicateWait(std::function<bool()> predicate) {
  Wait w;
  w.kind = Wait::Kind::Predicate;
  w.frame = Engine::Current().timeState().frameCount;
  w.predicate = std::move(predicate);
  return w;
}

// Only sets a flag; Resume reads it once control has returned and has the frame destroyed then.
void MarkChainFinished(PromiseBase& root) {
  if (root.chain) root.chain->finished = true;
}
}  // namespace detail

// A handle may outlive the engine, so the engine's presence is checked before it is asked.
bool RoutineHandle::IsRunning() const {
  return id != 0 && Engine::HasCurrent() && Engine::Current().routines().IsRunning(id);
}

// ---------------------------------------------------------------------------------
// Component faces

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  return Engine::Current().routines().Start(std::move(routine), this, std::move(name));
}
void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle) Engine::Current().routines().Stop(handle.id);
}
void Component::StopCoroutine(std::string_view name) {
  Engine::Current().routines().Stop(this, name, false);
}
void Component::StopAllCoroutines() {
  Engine::Current().routines().Stop(this, {}, true);
}

// ---------------------------------------------------------------------------------
// Scheduler

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
  auto h = routine.release();
  if (!h) return {};
  if (owner && !owner->gameObject().activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                      owner->gameObject().name() + "' is inactive");
    // release() passed the frame to this function, so a refused start has to destroy it or it
    // would leak.
    h.destroy();
    return {};
  }
  return StartChain(h, &h.promise(), owner, std::move(name), nullptr);
}

RoutineHandle RoutineScheduler::StartChain(std::coroutine_handle<> root, PromiseBase* rootPromise,
                                           Component* owner, std::string name,
                                           std::function<void(PromiseBase&)> onFinished) {
  auto chain = std::make_unique<RoutineChain>();
  chain->id = _nextChainId++;
  chain->name = std::move(name);
  chain->root = root;
  chain->rootPromise = rootPromise;
  chain->leaf = root;
  chain->owner = owner;
  if (owner) {
    chain->ownerLife = owner->lifeToken();
    ++owner->_routineCount;
  }
  chain->onFinished = std::move(onFinished);
  // Must be set before the first Resume, since Suspend finds the chain through the promise.
  rootPromise->chain = chain.get();
  RoutineChain* raw = chain.get();
  _chains.push_back(std::move(chain));
  _chainById[raw->id] = raw;
  RoutineHandle handle{raw->id};
  Resume(*raw);  // runs to its first wait, as a started routine does
  return handle;
}

// The outcome is read only after control returns, and the order of the tests counts: a routine
// that reached its end goes through Finish, callback included, even if a stop was requested while
// it ran.
void RoutineScheduler::Resume(RoutineChain& chain) {
  RoutineChain* previous = _resuming;
  _resuming = &chain;
  chain.running = true;
  chain.parked = false;
  chain.leaf.resume();
  chain.running = false;
  _resuming = previous;
  if (chain.finished) {
    Finish(chain);
  } else if (chain.stopRequested) {
    Destroy(chain);
  } else if (!chain.parked) {
    // Suspended on something that is not an engine wait: it can never resume.
    Debug::LogError("routine '" + chain.name + "' suspended outside the engine's waits; stopped");
    Destroy(chain);
  }
}

void RoutineScheduler::Finish(RoutineChain& chain) {
  PromiseBase* p = chain.rootPromise;
  // With a callback the exception is left for it to report, as Spawn does by failing the future;
  // otherwise it is logged here.
  if (p && p->exception && !chain.onFinished) {
    try {
      std::rethrow_exception(p->exception);
    } catch (const std::exception& e) {
      Debug::LogError("routine '" + chain.name + "' failed: " + e.what());
    } catch (...) {
      Debug::LogError("routine '" + chain.name + "' failed");
    }
  }
  auto onFinished = std::move(chain.onFinished);
  chain.onFinished = nullptr;
  // Runs before Destroy because the promise, with its exception or result, lives inside the
  // coroutine frame.
  if (onFinished && p) onFinished(*p);
  Destroy(chain);
}

void RoutineScheduler::Destroy(RoutineChain& chain) {
  if (chain.root) {
    auto root = chain.root;
    // Cleared before destroy(), whose local destructors may call Stop on this same routine; the
    // nested Destroy then finds no root and cannot free the frame twice.
    chain.root = {};
    chain.finished = true;
    root.destroy();
  }
  // The owner may have died first, so its pointer is followed only while its life token can still
  // be locked.
  if (chain.owner && chain.ownerLife.lock() && chain.owner->_routineCount > 0)
    --chain.owner->_routineCount;
  chain.owner = nullptr;
  _chainById.erase(chain.id);
  chain.stopRequested = true;  // marks the slot for removal
}

void RoutineScheduler::Stop(uint64_t id) {
  auto it = _chainById.find(id);
  if (it == _chainById.end()) return;
  RoutineChain& chain = *it->second;
  // A coroutine must not be destroyed while it executes. The request is noted, the code runs on to
  // its next suspension, and Resume destroys the chain there.
  if (chain.running) {
    chain.stopRequested = true;
    return;
  }
  // A parent in the middle of resuming this one is running, not this chain.
  Destroy(chain);
}

void RoutineScheduler::Stop(Component* owner, std::string_view name, bool all) {
  if (!owner || owner->_routineCount == 0) return;
  // Ids are gathered first because Stop can run destructors inside a routine, and these may add to
  // _chains during the walk.
  std::vector<uint64_t> ids;
  for (auto& c : _chains)
    if (c->owner == owner && c->root && (all || c->name == name)) ids.push_back(c->id);
  for (uint64_t id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  auto it = _chainById.find(id);
  return it != _chainById.end() && !it->second->finished && !it->second->stopRequested;
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& c : _chains)
    if (!c->finished && !c->stopRequested) ++n;
  return n;
}

void RoutineScheduler::Run(bool endOfFrame) {
  // The count is fixed up front: routines started during the walk are appended and wait for a
  // later pass. Indexing also stays valid if the vector reallocates.
  const size_t count = _chains.size();
  const int64_t frame = _time.frameCount;
  for (size_t i = 0; i < count; ++i) {
    RoutineChain* c = _chains[i].get();
    if (!c->root || c->finished || c->stopRequested || !c->parked) continue;
    const Wait& w = c->wait;
    bool ready = false;
    if (endOfFrame) {
      // An end-of-frame wait made in frame 7 ends in frame 7's own last pass, while the other
      // kinds need frame 8 or later.
      ready = w.kind == Wait::Kind::EndOfFrame && frame >= w.frame;
    } else if (w.kind != Wait::Kind::EndOfFrame && frame > w.frame) {
      switch (w.kind) {
        case Wait::Kind::Frames:
          ready = true;
          break;
        case Wait::Kind::ScaledTime:
          // The margin lets a summed time of 2.49999995 satisfy an end of 2.5 instead of costing
          // one more frame.
          ready = _time.time + detail::kTimeEpsilon >= w.until;
          break;
        case Wait::Kind::RealTime:
          ready = _time.realtime + detail::kTimeEpsilon >= w.until;
          break;
        case Wait::Kind::Predicate:
          ready = !w.predicate || w.predicate();
          break;
        case Wait::Kind::EndOfFrame:
          break;
      }
    }
    if (!ready) continue;
    // The predicate may have stopped this very routine.
    if (!c->root || c->stopRequested) continue;
    Resume(*c);
  }
  std::erase_if(_chains, [](const std::unique_ptr<RoutineChain>& c) { return !c->root; });
}

// Callbacks are not run, so futures of spawned tasks are neither resolved nor failed here.
void RoutineScheduler::DestroyAll() {
  for (auto& c : _chains)
    if (c->root) {
      c->root.destroy();
      c->root = {};
    }
  _chains.clear();
  _chainById.clear();
}

}  // namespace engine
