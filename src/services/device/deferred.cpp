/*
 * Sends an answer to the main-thread queue, or to a held list until ReleaseAll.
 */
#include "services/device/deferred.h"

#include "engine/engine.h"
#include "engine/main_thread.h"

namespace services {

Deferred::~Deferred() {
  *_alive = false;
}

void Deferred::Run(std::function<void()> answer) {
  if (_manual || !engine::Engine::HasCurrent()) {
    _held.push_back(std::move(answer));
    return;
  }
  // The posted task can outlive this object, so it checks a shared flag before answering.
  std::weak_ptr<bool> alive = _alive;
  engine::MainThread::Post([alive, answer = std::move(answer)] {
    auto token = alive.lock();
    if (token && *token) answer();
  });
}

int Deferred::ReleaseAll() {
  // Taking the list first lets an answer call Run without growing the vector being walked.
  auto run = std::move(_held);
  _held.clear();
  for (auto& answer : run) answer();
  return int(run.size());
}

}  // namespace services
