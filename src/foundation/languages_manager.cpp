/*
 * Sets the localization service's current language from the scene's flag on waking; a missing
 * service or refused language leaves just a warning.
 */
#include "foundation/languages_manager.h"

#include "engine/log.h"
#include "services/localization.h"
#include "services/locator.h"

void LanguagesManager::Awake() {
  SceneSingleton<LanguagesManager>::Awake();
  // A duplicate that did not become the singleton stops here, so its own flag cannot override the
  // language.
  if (!IsInstance()) return;
  auto localization = services::Locator::Find<services::ILocalization>();
  if (!localization) {
    engine::Debug::LogWarning("LanguagesManager: no localisation to set the language of");
    return;
  }
  const bool english = IsEnglishDefault;
  if (!localization->SetCurrentLanguage(english ? ENGLISH_LANGUAGE_NAME : ARABIC_LANGUAGE_NAME,
                                        english ? ENGLISH_CODE : ARABIC_CODE, true, false))
    engine::Debug::LogWarning(std::string("LanguagesManager: the language ") +
                              (english ? ENGLISH_CODE : ARABIC_CODE) + " is not shipped");
}
