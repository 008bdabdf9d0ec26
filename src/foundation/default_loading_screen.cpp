/*
 * Covers a scene change with a fading overlay. Display takes the lock, fades in and arranges for
 * LoadSceneAfterDelay to run, by timer or by the caller's event. Update then polls the active
 * scene's name and, once it is the destination, closes the overlay and releases the lock.
 */
#include "foundation/default_loading_screen.h"

#include "engine/scene_manager.h"
#include "foundation/arabic_helper.h"
#include "ui/tweener.h"

void DefaultLoadingScreen::Display(const std::string& distinationScene, float delay,
                                   engine::Event<>* onSceneReadyToLoad) {
  if (loadingSceneLocked) return;
  _distinationScene = distinationScene;
  loadingSceneLocked = true;
  IsOpened = true;
  FadeIn();
  if (onSceneReadyToLoad)
    onSceneReadyToLoad->AddListener(
        this, [this] { LoadSceneAfterDelay(); }, "LoadSceneAfterDelay");
  else
    Invoke("LoadSceneAfterDelay", delay, [this] { LoadSceneAfterDelay(); });
}

void DefaultLoadingScreen::DisplayWithoutLoading() {
  IsOpened = true;
  FadeIn();
}

void DefaultLoadingScreen::FadeIn() {
  // Drops a fade-out still waiting from Close; otherwise it would reverse the overlay just shown.
  CancelInvoke("ResumeClosing");
  if (auto* tween = GetComponent<ui::TweenAlpha>()) tween->PlayForward();
  ArabicHelper::AssignKeyToLabel(l_tips.get(), "CMN_TIP_00");
}

void DefaultLoadingScreen::LoadSceneAfterDelay() {
  if (auto op = engine::SceneManager::LoadSceneAsync(_distinationScene)) op->priority = 100;
}

void DefaultLoadingScreen::Update() {
  if (!IsOpened) return;
  // IsOpened turns false in Close, so this runs once per opening.
  if (engine::SceneManager::GetActiveScene().name == _distinationScene) {
    Close();
    loadingSceneLocked = false;
  }
}

void DefaultLoadingScreen::Close() {
  IsOpened = false;
  Invoke("ResumeClosing", 0.05f, [this] { ResumeClosing(); });
}

void DefaultLoadingScreen::ResumeClosing() {
  if (auto* tween = GetComponent<ui::TweenAlpha>()) tween->PlayReverse();
}
