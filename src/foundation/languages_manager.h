#pragma once

#include "foundation/singleton.h"

// Picks the language of the user interface when its scene starts: English or Arabic as
// the scene says. The choice is remembered for the next start.
class LanguagesManager : public SceneSingleton<LanguagesManager> {
 public:
  static constexpr const char* ENGLISH_CODE = "en";
  static constexpr const char* ARABIC_CODE = "ar";
  static constexpr const char* ENGLISH_LANGUAGE_NAME = "english";
  static constexpr const char* ARABIC_LANGUAGE_NAME = "arabic";

  // ---- scene settings
  bool IsEnglishDefault = false;

  void Awake() override;
};
