/*
 * Runs the loading screen from events raised elsewhere. Start subscribes to version validation and
 * download progress; a valid version shows a tip and starts the bar, download progress replaces
 * the tip, and a successful download moves on to the installing text. Handlers unsubscribe as
 * their state passes, so a late event does not bring it back. EndLoading then finishes the bar and
 * closes the logos.
 */
#include "foundation/logo_loading_menu.h"

#include <cstdio>

#include "account/game_settings.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "foundation/arabic_helper.h"
#include "foundation/assets_downloader.h"
#include "foundation/splash_events_holder.h"
#include "foundation/ui_game_logo.h"
#include "foundation/ui_progress_bar_fill_animator.h"
#include "ui/animator.h"
#include "ui/widget.h"

LogoLoadingMenu* LogoLoadingMenu::Find() {
  return engine::FindObjectOfType<LogoLoadingMenu>();
}

void LogoLoadingMenu::Start() {
  // Only a root can be kept across loads.
  transform().SetParent(nullptr);
  engine::Object::DontDestroyOnLoad(&gameObject());
  if (GameSettings* settings = GameSettings::Instance()) {
    // Two separate listeners, because the second is removed once used while the first keeps the
    // logos in step with later validations.
    settings->OnGameVersionValidated.AddListener(this, &LogoLoadingMenu::OnGameVersionValidated,
                                                 "OnGameVersionValidated");
    settings->OnGameVersionValidated.AddListener(this, &LogoLoadingMenu::DisplayDefaultLoading,
                                                 "DisplayDefaultLoading");
  }
  if (auto* downloader = AssetsLoading::AssetsDownloader::Instance())
    downloader->OnDownloadUpdated.AddListener(this, &LogoLoadingMenu::DisplayDownloadingLoading,
                                              "DisplayDownloadingLoading");
}

void LogoLoadingMenu::OnGameVersionValidated(bool isValid) {
  for (auto& logo : _gameLogo)
    if (logo) logo->gameObject().SetActive(isValid);
}

void LogoLoadingMenu::DisplayDefaultLoading(bool display) {
  if (!display) return;
  if (logoLoadingBar) logoLoadingBar->StartLoadingFillAmount(80);
  SplashEventsHolder::Raise(&SplashEventsHolder::OnLoadingBarInited);
  if (l_tips) l_tips->SetAlpha(1);
  // The upper bound is exclusive: with 7 the keys run from LD_TIP_01 to LD_TIP_06, the number
  // padded to two digits.
  const int tip = engine::Random::Range(1, tipsTotalCount);
  char key[32];
  std::snprintf(key, sizeof key, "LD_TIP_%02d", tip);
  ArabicHelper::AssignKeyToLabel(l_tips.get(), key);
  // Once the tip is up, another validation must not restart the bar or pick a new tip. An invalid
  // version returns earlier and stays subscribed, so a later valid one still works.
  if (GameSettings* settings = GameSettings::Instance())
    settings->OnGameVersionValidated.RemoveListener(this, &LogoLoadingMenu::DisplayDefaultLoading);
}

void LogoLoadingMenu::DisplayDownloadingLoading(float currentDownload, float /*totalDownload*/,
                                                bool /*text*/) {
  // Until something has really been downloaded, the tip stays.
  if (currentDownload <= 0) return;
  ArabicHelper::AssignKeyToLabel(l_tips.get(), "LD_STATE_CONTENT_DOWNLOAD");
  // Validation arriving after this point would otherwise overwrite the download text with a tip.
  if (GameSettings* settings = GameSettings::Instance())
    settings->OnGameVersionValidated.RemoveListener(this, &LogoLoadingMenu::DisplayDefaultLoading);
  // Progress updates repeat, so the flag keeps the completion listener from being added more than
  // once. It is set only after subscribing, so a missing downloader is tried again on the next
  // update.
  if (_installingSubscribed) return;
  if (auto* downloader = AssetsLoading::AssetsDownloader::Instance()) {
    downloader->OnDownloadCompleted.AddListener(this, &LogoLoadingMenu::DisplayInstalling,
                                                "DisplayInstalling");
    _installingSubscribed = true;
  }
}

void LogoLoadingMenu::DisplayInstalling(bool success) {
  // A failed download keeps the listener, so a later success is still handled.
  if (!success) return;
  // Runs when EndLoading raises the event. Without a completed download this is never added, and
  // the line keeps its current text.
  OnCanEndLoading.AddListener(
      this, [this] { ArabicHelper::AssignKeyToLabel(l_tips.get(), "CMN_LOADING"); },
      "ShowLoadingText");
  if (logoLoadingBar) logoLoadingBar->StartLoadingFillAmount(30);
  ArabicHelper::AssignKeyToLabel(l_tips.get(), "LD_STATE_CONTENT_INSTALL");
  if (auto* downloader = AssetsLoading::AssetsDownloader::Instance())
    downloader->OnDownloadCompleted.RemoveListener(this, &LogoLoadingMenu::DisplayInstalling);
}

void LogoLoadingMenu::EndLoading() {
  OnCanEndLoading.Invoke();
  if (logoLoadingBar) logoLoadingBar->JumpToEnd(true);
  EndLogoAnimation();
  // The delay leaves the object alive for 1.1 s, so the bar and logos can play out their ending.
  engine::Object::Destroy(&gameObject(), 1.1f);
}

void LogoLoadingMenu::EndLogoAnimation() {
  for (auto& logo : _gameLogo)
    if (logo) logo->Close();
}

void SplashCharactersPlayer::Start() {
  // Fetched before the coroutine starts, since PlayChallange needs it and does nothing without an
  // animator.
  _anim = GetComponent<ui::Animator>();
  StartCoroutine(WaitAndChallenge(), "WaitAndChallenge");
}

engine::Routine SplashCharactersPlayer::WaitAndChallenge() {
  co_await engine::WaitForSeconds(timeToChallange);
  PlayChallange();
}

void SplashCharactersPlayer::PlayChallange() {
  if (_anim) _anim->SetTrigger("challange");
}
