#pragma once

#include <string>

#include "engine/game_object.h"

// Puts a fixed text, shaped for right-to-left display, on the label of its object: when
// it starts, and again whenever `text` changes while `autoUpdate` is on.
class FixNGUIText : public engine::Component {
 public:
  std::string text;
  bool tashkeel = true;      // keep diacritics
  bool hinduNumbers = true;  // Eastern Arabic-Indic digits
  bool autoUpdate = false;
  std::string lastText;

  void Start() override;
  void Update() override;

 private:
  void Apply();
};
