/*
 * Passes jobs from any thread to whichever thread drains the queue. The global reference is weak,
 * so it never keeps a queue alive.
 */
#include "engine/main_thread.h"

#include "engine/engine.h"

namespace engine {

namespace {
std::mutex g_queueMutex;
std::weak_ptr<MainThreadQueue> g_queue;
}  // namespace

void MainThreadQueue::Post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(_mutex);
  _jobs.push_back(std::move(job));
}

int MainThreadQueue::Drain() {
  // Swapped out so jobs run without the lock and may post again; those new jobs land in the
  // emptied list.
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    jobs.swap(_jobs);
  }
  for (auto& j : jobs) j();
  return static_cast<int>(jobs.size());
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _jobs.size();
}

namespace detail {
void InstallMainThreadQueue(const std::shared_ptr<MainThreadQueue>& queue) {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  g_queue = queue;
}
void RemoveMainThreadQueue(const MainThreadQueue* queue) {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  // Cleared only if it is still this queue, so a queue installed later stays.
  if (g_queue.lock().get() == queue) g_queue.reset();
}
}  // namespace detail

namespace MainThread {
std::shared_ptr<MainThreadQueue> Queue() {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  return g_queue.lock();
}
void Post(std::function<void()> job) {
  // Without a live queue the job is dropped unrun.
  if (auto q = Queue()) q->Post(std::move(job));
}
bool IsMainThread() {
  return Engine::HasCurrent() && Engine::Current().mainThreadId() == std::this_thread::get_id();
}
}  // namespace MainThread

}  // namespace engine
