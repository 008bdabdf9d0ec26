// The server's event loop seen from other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "http/event_loop.h"

namespace devserver::http {
namespace {

// Other threads ask whether they are the loop's while it starts, runs and stops (a data race
// on the loop's thread id shows under the thread sanitizer).
TEST(EventLoop, TellsItsThreadFromOthersWhileStartingAndStopping) {
  for (int round = 0; round < 20; ++round) {
    EventLoop loop;
    std::atomic<bool> go{false};
    std::atomic<int> claimed{0};
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i) {
      askers.emplace_back([&] {
        while (!go) std::this_thread::yield();
        for (int k = 0; k < 200; ++k) {
          if (loop.InLoopThread()) ++claimed;
        }
      });
    }
    go = true;
    loop.Start();
    std::promise<bool> inside;
    loop.Post([&] { inside.set_value(loop.InLoopThread()); });
    EXPECT_TRUE(inside.get_future().get());
    for (auto& t : askers) t.join();
    EXPECT_EQ(claimed, 0);
    EXPECT_FALSE(loop.InLoopThread());
    loop.Stop();
  }
}

}  // namespace
}  // namespace devserver::http
