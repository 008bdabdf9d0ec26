#pragma once

#include <functional>
#include <memory>

#include "engine/event.h"
#include "engine/object.h"

// Runs `fn` the next time the caller's event is raised, then forgets it; dropped unrun if
// `owner` is destroyed first.
inline void OnNextRaise(engine::Event<>& event, const engine::Object* owner,
                        std::function<void()> fn) {
  auto token = std::make_shared<engine::ListenerToken>();
  *token = event.AddListener(owner, [token, &event, fn = std::move(fn)] {
    event.RemoveListener(*token);
    fn();
  });
}
