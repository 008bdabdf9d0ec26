#include "tutorial/tutorial_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"

void TutorialManager::LoadTutorial(int32_t tutorialNumber, bool welcomeLoad) {
  isWelcomeLoad = welcomeLoad;
  currentSelectedTutorial = tutorialNumber;
  Invoke("ResumeLoadingTutScene", kSceneLoadDelay, [this] { ResumeLoadingTutScene(); });
  OnTutorialStarted.Invoke(currentSelectedTutorial);
}

void TutorialManager::ResumeLoadingTutScene() {
  if (!engine::SceneManager::HasScene(kTutorialScene)) {
    engine::Debug::LogError("The app has no scene " + std::string(kTutorialScene));
    return;
  }
  engine::SceneManager::LoadSceneAsync(kTutorialScene)->priority = 100;
}

bool TutorialManager::IsFirstTimeVizudoGame() {
  return engine::PlayerPrefs::GetInt(PPKEY_PLAYED_WELCOME_GAME, 0) != 1;
}

void TutorialManager::SaveWelcomeGameProgress() {
  engine::PlayerPrefs::SetInt(PPKEY_PLAYED_WELCOME_GAME, 1);
}
