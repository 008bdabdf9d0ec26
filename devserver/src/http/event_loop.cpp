/*
 * Runs one Boost.Asio io_context on a single thread, made by Start or lent by the caller of Run.
 * Schedule and Cancel touch the timer map only inside functions they Post, so the map needs no
 * lock. The work guard taken in the constructor keeps run() from returning while nothing is
 * queued, until Stop resets it.
 */
#include "http/event_loop.h"

#include <boost/asio/post.hpp>
#include <chrono>

#include "http/event_loop_impl.h"

namespace devserver::http {

EventLoop::EventLoop() : impl_(std::make_unique<Impl>()) {
  impl_->work.emplace(impl_->io.get_executor());
}

EventLoop::~EventLoop() {
  Stop();
}

void EventLoop::Post(std::function<void()> fn) {
  boost::asio::post(impl_->io, std::move(fn));
}

EventLoop::TimerId EventLoop::Schedule(double seconds, std::function<void()> fn) {
  const TimerId id = next_timer_++;
  Post([this, id, seconds, fn = std::move(fn)]() mutable {
    auto timer = std::make_unique<boost::asio::steady_timer>(impl_->io);
    timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds < 0 ? 0 : seconds)));
    timer->async_wait([this, id, fn = std::move(fn)](const boost::system::error_code& ec) {
      if (ec) return;  // cancelled
      impl_->timers.erase(id);
      fn();
    });
    // The map owns the timer: were it destroyed at the end of this function, its wait would be
    // cancelled.
    impl_->timers[id] = std::move(timer);
  });
  return id;
}

void EventLoop::Cancel(TimerId id) {
  Post([this, id] {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return;
    it->second->cancel();
    impl_->timers.erase(it);
  });
}

void EventLoop::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void EventLoop::Run() {
  impl_->loop_thread.store(std::this_thread::get_id());
  impl_->io.run();
  impl_->loop_thread.store(std::thread::id());
}

void EventLoop::Stop() {
  impl_->work.reset();
  impl_->io.stop();
  // A thread cannot join itself, so Stop called on the loop skips the join.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool EventLoop::InLoopThread() const {
  return impl_->loop_thread.load() == std::this_thread::get_id();
}

}  // namespace devserver::http
