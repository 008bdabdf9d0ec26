#pragma once

#include "foundation/singleton.h"

// Placed in the menu scene: announces, once its object starts, that the scene started.
class MainMenuObserver : public SceneSingleton<MainMenuObserver> {
 public:
  void Start() override;
};
