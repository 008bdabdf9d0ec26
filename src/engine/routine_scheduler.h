#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

class Component;

// One started routine: its outermost coroutine, the innermost one (that resumes), and
// what that one waits for.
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

// Runs the routines of components and the engine's own tasks. A started routine runs at
// once to its first wait; the frame loop then resumes each whose wait is over, once after
// the updates (every wait but the end of frame) and once at the end of the frame.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time) : _time(time) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Refused (an empty handle and a warning) when the owner is inactive.
  RoutineHandle Start(Routine routine, Component* owner, std::string name);
  // A task of no component; its result arrives through the future.
  template <class T>
  Future<T> Spawn(Task<T> task);

  void Stop(uint64_t id);
  // The owner's routines of that name, or all of them.
  void Stop(Component* owner, std::string_view name, bool all);
  bool IsRunning(uint64_t id) const;
  size_t RunningCount() const;

  // Resumes the routines whose wait is over: the end-of-frame waits, or all the others.
  void Run(bool endOfFrame);
  // Destroys every routine's frames without running them (the engine's shutdown).
  void DestroyAll();

 private:
  RoutineHandle StartChain(std::coroutine_handle<> root, PromiseBase* rootPromise, Component* owner,
                           std::string name, std::function<void(PromiseBase&)> onFinished);
  void Resume(RoutineChain& chain);
  void Finish(RoutineChain& chain);
  void Destroy(RoutineChain& chain);

  const FrameTime& _time;
  std::vector<std::unique_ptr<RoutineChain>> _chains;
  std::unordered_map<uint64_t, RoutineChain*> _chainById;
  uint64_t _nextChainId = 1;
  RoutineChain* _resuming = nullptr;
};

template <class T>
Future<T> RoutineScheduler::Spawn(Task<T> task) {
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

}  // namespace engine
