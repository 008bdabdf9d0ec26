/*
 * Fills the bubble and selects one of its two layouts before it is displayed.
 */
#include "foundation/mini_info_popup.h"

#include "foundation/arabic_helper.h"
#include "ui/animator.h"

void MiniInfoPopup::InitPopupData(const std::string& content, bool reverseContent) {
  ResetUIContent();
  edOnClickCancel->Add([this] { Close(); }, "Close");
  if (go_defaultAnimObj) go_defaultAnimObj->SetActive(!reverseContent);
  if (go_reversedAnimObj) go_reversedAnimObj->SetActive(reverseContent);
  engine::Ref<engine::GameObject> active = reverseContent ? go_reversedAnimObj : go_defaultAnimObj;
  // The inherited open and close steps work on goAnimObject and _anim, so both must follow the
  // chosen layout.
  goAnimObject = active;
  _anim = active ? active->GetComponent<ui::Animator>() : nullptr;
  ui::Label* label = reverseContent ? l_contentReversed.get() : l_content.get();
  // Content "X" looks up the key "CMN_INFO_POPUP_X".
  ArabicHelper::AssignKeyToLabel(label, std::string(INFO_ITEM_PREFIX) + content);
}
