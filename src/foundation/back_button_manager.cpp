/*
 * Checks for the Escape key every frame on Android and runs the scene's actions when it goes down.
 * QuitApplication asks before leaving, and _exitQuestionAsked makes a second call count as a yes.
 */
#include "foundation/back_button_manager.h"

#include "engine/application.h"
#include "engine/log.h"
#include "foundation/popups_manager.h"
#include "services/device/quitter.h"
#include "services/locator.h"
#include "ui/input.h"

void BackButtonManager::Update() {
  if (engine::Application::platform() != "Android") return;
  if (!ui::Input::GetKeyDown(ui::KeyCode::Escape)) return;
  // Copied: an action may change the list (a scene load, a menu that adds its own).
  const auto actions = BackButtonActions;
  for (const auto& action : actions)
    if (action) action();
}

void BackButtonManager::QuitApplication() {
  if (_exitQuestionAsked) {
    Quit();
    return;
  }
  PopupsManager* popups = PopupsManager::Instance();
  if (!popups) {
    engine::Debug::LogWarning("BackButtonManager: no popups to ask MSG_SURE_TO_EXIT");
    return;
  }
  // Set before the question is shown, so that a "no" delivered during the call still leaves the
  // flag cleared.
  _exitQuestionAsked = true;
  engine::Ref<BackButtonManager> self(this);
  popups->ShowQuestion("MSG_SURE_TO_EXIT", [self](bool yes) {
    // The answer may come after this object is gone, so only the flag reset needs the manager;
    // Quit is static and works without it.
    BackButtonManager* manager = self.get();
    if (yes)
      Quit();
    else if (manager)
      manager->_exitQuestionAsked = false;
  });
}

void BackButtonManager::Quit() {
  if (auto quitter = services::Locator::Find<services::Quitter>())
    quitter->Quit();
  else
    engine::Application::Quit();
}
