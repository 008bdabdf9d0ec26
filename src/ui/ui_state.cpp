#include "ui/ui_state.h"

#include "engine/engine.h"
#include "engine/time.h"

namespace ui::detail {

namespace {
std::weak_ptr<UiState> g_state;
}

int64_t CurrentFrame() {
  return engine::Time::frameCount();
}

UiState& State() {
  engine::Engine& e = engine::Engine::Current();
  auto s = g_state.lock();
  if (s && s->engine == &e) return *s;
  s = std::make_shared<UiState>();
  s->engine = &e;
  g_state = s;
  // The hook holds the state: it goes when the engine drops its hooks.
  e.AddUpdateHook([s] {
    SyncInput(*s);
    DeliverInput(*s);
    UpdateTweens(*s);
  });
  return *s;
}

}  // namespace ui::detail
