#pragma once

#include "engine/event.h"
#include "foundation/singleton.h"

// The start-up screen's moments, raised for the analytics reporters.
class SplashEventsHolder : public Singleton<SplashEventsHolder> {
 public:
  engine::Event<> OnDownloadBarInited;
  engine::Event<> OnDownloadBarCompleted;
  engine::Event<> OnLoadingBarInited;
  engine::Event<> OnLoadingBarCompleted;

  // Raises one of the events on the instance, when there is one.
  static void Raise(engine::Event<> SplashEventsHolder::*event) {
    if (SplashEventsHolder* holder = Instance()) (holder->*event).Invoke();
  }
};
