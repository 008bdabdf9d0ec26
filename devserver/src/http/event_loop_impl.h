#pragma once

// Private to the http folder's .cpp files: the loop's Boost objects.

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "http/event_loop.h"

namespace devserver::http {

struct EventLoop::Impl {
  boost::asio::io_context io{1};
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
  std::map<TimerId, std::unique_ptr<boost::asio::steady_timer>> timers;
  // Written by the loop's thread as it starts and stops, read by any thread.
  std::atomic<std::thread::id> loop_thread{};
};

}  // namespace devserver::http
