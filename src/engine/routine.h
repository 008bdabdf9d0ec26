#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct RoutineChain;

// What a suspended routine waits for. Every wait lasts at least until the next frame,
// except the end of frame, which comes later in the same frame.
struct Wait {
  enum class Kind { Frames, ScaledTime, RealTime, EndOfFrame, Predicate };
  Kind kind = Kind::Frames;
  int64_t frame = 0;  // the frame in which the wait began
  double until = 0;   // for the timed kinds
  std::function<bool()> predicate;
};

struct PromiseBase {
  RoutineChain* chain = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
};

namespace detail {
// Parks `leaf` of its chain on `wait`; defined with the scheduler.
void Suspend(PromiseBase& promise, std::coroutine_handle<> leaf, Wait wait);
Wait MakeSecondsWait(double seconds, bool realtime);
Wait MakeFrameWait(Wait::Kind kind);
Wait MakePredicateWait(std::function<bool()> predicate);
void MarkChainFinished(PromiseBase& root);

template <class P>
void SuspendOn(std::coroutine_handle<P> h, Wait wait) {
  static_assert(std::is_base_of_v<PromiseBase, P>, "awaited outside an engine routine");
  Suspend(h.promise(), h, std::move(wait));
}
}  // namespace detail

// ---- waits -----------------------------------------------------------------------

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h, detail::MakeSecondsWait(seconds, false));
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h, detail::MakeSecondsWait(seconds, true));
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame (after that frame's updates).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h, detail::MakeFrameWait(Wait::Kind::Frames));
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every late update.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h, detail::MakeFrameWait(Wait::Kind::EndOfFrame));
  }
  void await_resume() const noexcept {}
};

// Checked once per frame, from the next frame on.
// Write a capturing predicate as a named lambda and await WaitUntil(name): g++ 12 destroys
// the captures of a lambda written inside a co_await expression twice (scripts/check-sources
// refuses such code).
template <class F>
struct WaitUntil {
  F predicate;
  explicit WaitUntil(F p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h, detail::MakePredicateWait(std::function<bool()>(std::move(predicate))));
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

template <class F>
struct WaitWhile {
  F predicate;
  explicit WaitWhile(F p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h, detail::MakePredicateWait(std::function<bool()>(
                             [p = std::move(predicate)]() mutable { return !p(); })));
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// ---- tasks -----------------------------------------------------------------------

// Thrown into an awaiting routine when a future it awaits fails.
class TaskFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Task;

namespace detail {
template <class Promise>
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    MarkChainFinished(p);
    return std::noop_coroutine();
  }
  void await_resume() const noexcept {}
};

template <class T>
struct TaskPromise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  void unhandled_exception() { exception = std::current_exception(); }
};

template <>
struct TaskPromise<void> : PromiseBase {
  Task<void> get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { exception = std::current_exception(); }
};
}  // namespace detail

// A coroutine run by the engine's frame loop. It does nothing until it is started
// (Component::StartCoroutine, engine::Spawn) or awaited by another task, in which case
// it runs at once as part of the awaiting task and hands back its result.
template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Task() {
    if (_h) _h.destroy();
  }

  bool valid() const { return static_cast<bool>(_h); }
  Handle release() { return std::exchange(_h, {}); }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
      static_assert(std::is_base_of_v<PromiseBase, P>, "awaited outside an engine routine");
      h.promise().chain = parent.promise().chain;
      h.promise().continuation = parent;
      return h;
    }
    T await_resume() {
      if (!h) throw TaskFailed("awaited an empty task");
      if (h.promise().exception) std::rethrow_exception(h.promise().exception);
      if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
    }
  };
  Awaiter operator co_await() && { return Awaiter{_h}; }

 private:
  Handle _h;
};

using Routine = Task<void>;

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// ---- futures ---------------------------------------------------------------------

namespace detail {
template <class T>
struct FutureState {
  bool done = false;
  std::string error;  // non-empty when failed
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::vector<std::function<void()>> callbacks;
};
}  // namespace detail

// The result of work that finishes later (a load, a spawned task). Copies share one
// state. Awaited in a task it resumes the task in the frame after it completes (at once
// if it already has), and rethrows a failure as TaskFailed.
template <class T = void>
class Future {
 public:
  Future() : _s(std::make_shared<detail::FutureState<T>>()) {}
  static Future Pending() { return Future(); }
  static Future Failed(std::string error) {
    Future f;
    f.Fail(std::move(error));
    return f;
  }
  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  static Future Resolved(U v) {
    Future f;
    f.Resolve(std::move(v));
    return f;
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  static Future Resolved() {
    Future f;
    f.Resolve();
    return f;
  }

  bool IsDone() const { return _s->done; }
  bool IsFailed() const { return _s->done && !_s->error.empty(); }
  const std::string& Error() const { return _s->error; }

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  void Resolve(U v) {
    if (_s->done) return;
    _s->value = std::move(v);
    Complete();
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  void Resolve() {
    if (_s->done) return;
    Complete();
  }
  void Fail(std::string error) {
    if (_s->done) return;
    _s->error = error.empty() ? "failed" : std::move(error);
    Complete();
  }
  // Runs `fn` when the future completes (at once when it already has).
  void OnComplete(std::function<void()> fn) const {
    if (_s->done)
      fn();
    else
      _s->callbacks.push_back(std::move(fn));
  }
  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  const U& Value() const {
    if (!_s->value) throw TaskFailed(_s->error.empty() ? "future not resolved" : _s->error);
    return *_s->value;
  }

  struct Awaiter {
    std::shared_ptr<detail::FutureState<T>> s;
    bool await_ready() const noexcept { return s->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      auto state = s;
      detail::SuspendOn(h, detail::MakePredicateWait([state] { return state->done; }));
    }
    T await_resume() {
      if (!s->error.empty()) throw TaskFailed(s->error);
      if constexpr (!std::is_void_v<T>) return *s->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter{_s}; }

 private:
  void Complete() {
    _s->done = true;
    auto callbacks = std::move(_s->callbacks);
    for (auto& c : callbacks) c();
  }
  std::shared_ptr<detail::FutureState<T>> _s;
};

// Identifies a started routine; empty when the start was refused.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // Whether the routine is still running.
  bool IsRunning() const;

  // Awaiting a handle waits until that routine has ended.
  struct Awaiter {
    uint64_t id;
    bool await_ready() const noexcept { return !RoutineHandle{id}.IsRunning(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      uint64_t rid = id;
      detail::SuspendOn(
          h, detail::MakePredicateWait([rid] { return !RoutineHandle{rid}.IsRunning(); }));
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{id}; }
};

}  // namespace engine
