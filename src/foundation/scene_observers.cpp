/*
 * Announces the start of the loading scene and of the main menu as events on the shared holder, so
 * listeners need not know the observers.
 */
#include "engine/log.h"
#include "foundation/general_events_holder.h"
#include "foundation/loading_scene_observer.h"
#include "foundation/main_menu_observer.h"

namespace {
GeneralEventsHolder* Holder(const char* observer) {
  GeneralEventsHolder* holder = GeneralEventsHolder::Instance();
  // A scene run without the holder only logs; both callers test for null and skip the event.
  if (!holder)
    engine::Debug::LogWarning(std::string(observer) + ": no GeneralEventsHolder to announce to");
  return holder;
}
}  // namespace

void LoadingSceneObserver::Start() {
  if (auto* holder = Holder("LoadingSceneObserver")) holder->OnLoadingSceneStarted.Invoke();
}

void MainMenuObserver::Start() {
  if (auto* holder = Holder("MainMenuObserver")) holder->OnMainMenuSceneStarted.Invoke();
}
