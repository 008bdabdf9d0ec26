#pragma once

#include <string>

#include "foundation/ui_popup.h"

// A small info bubble anchored at a point, in a default or a mirrored layout.
class MiniInfoPopup : public UIPopup {
 public:
  static constexpr const char* INFO_ITEM_PREFIX = "CMN_INFO_POPUP_";

  engine::Ref<engine::GameObject> go_defaultAnimObj;
  engine::Ref<engine::GameObject> go_reversedAnimObj;
  engine::Ref<ui::Label> l_contentReversed;

  void InitPopupData(const std::string& content, bool reverseContent);
};
