#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"

namespace ui {
class InputField;
class Label;
}  // namespace ui

// Shows what the user types in an input field through a shaped copy of the field's label
// (the field's own label draws the raw logical text, which reads wrongly in Arabic). The
// copy shows the placeholder term while the field is empty. Keeping the field's own label
// from showing beside the copy is left to the scene.
class UI_ArabicInputFixer : public engine::Component {
 public:
  engine::Ref<ui::InputField> tf_Body;
  engine::Ref<engine::GameObject> goFixedContentLabel;
  engine::Ref<ui::Label> l_fixedContent;
  std::string defaultInputTextKey;
  std::function<void()> onInputChanged;
  int32_t bodyCharactersLineLimit = 45;

  void Start() override;

 private:
  void OnInputChanged();
  void BuildOverlay();
};
