/*
 * Small scene components that switch their own object on or off, write a dialogue line, or fill a
 * feed item whose picture and text are hidden separately when absent.
 */
#include "foundation/scene_widgets.h"

#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "ui/widget.h"

void ObjectActivator::Activate() {
  gameObject().SetActive(true);
}
void ObjectActivator::Deactivate() {
  gameObject().SetActive(false);
}
void ObjectActivator::ToggleActivation() {
  gameObject().SetActive(!gameObject().activeSelf());
}

void UI_ObjectActivator::Activate() {
  gameObject().SetActive(true);
}
void UI_ObjectActivator::Deactivate() {
  gameObject().SetActive(false);
}
void UI_ObjectActivator::ToggleActivition() {
  // Under an inactive parent this reads false even if the object's own flag is set, so repeated
  // toggles keep setting it on and it stays unseen until the parent is active.
  gameObject().SetActive(!gameObject().activeInHierarchy());
}

void UI_HelperDialogue::Display(std::string_view content) {
  if (l_dialogue) ArabicHelper::AssignKeyToLabel(l_dialogue.get(), content, -1);
}

void UI_NewsFeedItem::FillItemUI(std::shared_ptr<ui::Texture2D> picture,
                                 std::optional<std::string> content) {
  if (image) {
    image->gameObject().SetActive(static_cast<bool>(picture));
    if (picture) {
      // The size must be read before the move below, which leaves the pointer null.
      image->SetDimensions(picture->width, picture->height);
      image->mainTexture = std::move(picture);
    }
  }
  if (text) {
    text->gameObject().SetActive(content.has_value());
    if (content) text->SetText(ArabicFixer::Fix(*content));
  }
}
