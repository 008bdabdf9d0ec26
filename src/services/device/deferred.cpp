#include "services/device/deferred.h"

#include "engine/engine.h"
#include "engine/main_thread.h"

namespace services {

Deferred::~Deferred() {
  *alive_ = false;
}

void Deferred::Run(std::function<void()> answer) {
  if (manual_ || !engine::Engine::HasCurrent()) {
    held_.push_back(std::move(answer));
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  engine::MainThread::Post([alive, answer = std::move(answer)] {
    auto token = alive.lock();
    if (token && *token) answer();
  });
}

int Deferred::ReleaseAll() {
  auto run = std::move(held_);
  held_.clear();
  for (auto& answer : run) answer();
  return int(run.size());
}

}  // namespace services
