#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game_object.h"

namespace ui {
class Label;
class Texture;
struct Texture2D;
}  // namespace ui

// Switches its own object on and off.
class ObjectActivator : public engine::Component {
 public:
  void Activate();
  void Deactivate();
  // The opposite of its own active flag.
  void ToggleActivation();
};

// The same, toggling by whether it is shown in the scene (its parents' flags too), so an
// object under an inactive parent is switched on.
class UI_ObjectActivator : public engine::Component {
 public:
  void Activate();
  void Deactivate();
  void ToggleActivition();
};

// The guide's speech line in the walkthroughs.
class UI_HelperDialogue : public engine::Component {
 public:
  engine::Ref<ui::Label> l_dialogue;
  void Display(std::string_view content);
};

// One item of a news feed: an optional picture and an optional text.
class UI_NewsFeedItem : public engine::Component {
 public:
  engine::Ref<ui::Texture> image;
  engine::Ref<ui::Label> text;

  // A missing text hides the label; an empty one shows it empty.
  void FillItemUI(std::shared_ptr<ui::Texture2D> picture, std::optional<std::string> content);
};

// How the editor shows a setting; nothing reads it at run time.
struct HideVarAttribute {
  struct Range {
    float min = 0;
    float max = 0;
  };
  std::string ConditionalSourceField;
  std::string ConditionalSourceField2;
  bool HideInInspector = false;
  bool Inverse = false;
  Range range;

  HideVarAttribute() = default;
  HideVarAttribute(std::string conditionalSourceField, bool hideInInspector, bool inverse,
                   float min, float max)
      : ConditionalSourceField(std::move(conditionalSourceField)),
        HideInInspector(hideInInspector),
        Inverse(inverse),
        range{min, max} {}
};
